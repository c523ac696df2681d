// The box-and-text painting that every rich text control shares: one drawing object on a device
// context measures a text and draws it into a float box, with GDI or with GDI+. The look (font,
// colours, text mode) is fixed when the object is made.
#pragma once

#include "common/win.h"

#include <functional>
#include <memory>

struct LmRectF {
    float left = 0, top = 0, right = 0, bottom = 0;
    [[nodiscard]] float Width() const { return right - left; }
    [[nodiscard]] float Height() const { return bottom - top; }
};

struct LmSizeF {
    float cx = 0, cy = 0;
};

// What a drawing object draws with. A null font keeps the device context's font; CLR_INVALID
// keeps its text colour or means no background.
struct LmRichTextLook {
    HFONT font = nullptr;
    COLORREF text = CLR_INVALID;
    COLORREF background = CLR_INVALID;
    UINT textMode = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
    int textAlpha = 254;
    int backgroundAlpha = 255;
    int renderingHint = 0;
    // GDI+ only: lines centred in the box whatever the text mode says.
    bool centreLines = false;
};

class IRichTextGraphics {
public:
    virtual void DrawText(const wchar_t* text, int length, const LmRectF& rect) = 0;
    virtual void MeasureText(const wchar_t* text, int length, LmSizeF& size) = 0;
    // Sets the rectangle's right from the text's width and its top and bottom from the text mode's
    // vertical alignment within the line box it holds.
    virtual void CalcTextRect(const wchar_t* text, int length, LmRectF& rect) = 0;
    virtual void FillBackground(const LmRectF& rect) = 0;
    [[nodiscard]] virtual HDC GetDC() = 0;
    // Puts the device context back as it was and deletes the object.
    virtual void Release() = 0;

protected:
    ~IRichTextGraphics() = default;
};

struct LmReleaseRichTextGraphics {
    void operator()(IRichTextGraphics* graphics) const {
        if (graphics) graphics->Release();
    }
};
using LmRichTextGraphicsPtr = std::unique_ptr<IRichTextGraphics, LmReleaseRichTextGraphics>;

// The GDI+ object when `gdiplus`, else the GDI one.
[[nodiscard]] LmRichTextGraphicsPtr LmCreateRichTextGraphics(HDC dc, const LmRichTextLook& look, bool gdiplus);

// Where a text of height `h` sits in the line box `rect` by the text mode; GDI+ widens a centred
// line by half a pixel on each side.
void LmPlaceTextVertically(LmRectF& rect, float h, UINT textMode, bool gdiplus);

// The most of `count` characters for which `fits` holds, for texts whose width grows with the
// count; 0 when not even one fits. Probes grow by doubling, so a long text costs what one line does.
[[nodiscard]] int LmRichLongestFit(int count, const std::function<bool(int)>& fits);

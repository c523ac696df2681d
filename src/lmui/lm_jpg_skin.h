// The JPEG skin ("jpg"): a pooled GDI+ image drawn as a strip of pictures or as a horizontal
// three-slice, faded by the caller's alpha.
#pragma once

#include "lmui/lm_skin_base.h"

namespace Gdiplus {
class Bitmap;
}

class CLmJpgSkin : public CLmSkinBase {
public:
    const char* GetObjectClass() const override { return "jpg"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Draw(HDC dc, const RECT& rect, int index, BYTE alpha) override;
    void DrawFrame(HDC dc, const RECT& rect, int index, BOOL, BYTE alpha) override { Draw(dc, rect, index, alpha); }
    void DrawPart(HDC dc, const RECT& dest, const RECT& source) override;
    void DrawGray(HDC dc, const RECT& dest, const RECT& source) override;
    // Also what the rotated image control draws through.
    void DrawToGraphics(Gdiplus::Graphics* graphics, const RECT& dest, const RECT& source,
                        Gdiplus::ImageAttributes* attributes) override;
    SIZE GetSkinSize() override;
    bool IsSingleImage() override { return m_subWidth == 0; }
    bool LoadImage() override;

private:
    Gdiplus::Bitmap* m_image = nullptr;
    int m_src = 0;
    int m_subWidth = 0;
    int m_left = 0;
    int m_top = 0;
    int m_marginLeft = 0;
    int m_marginRight = 0;
};

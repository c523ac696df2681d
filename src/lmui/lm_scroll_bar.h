// The library's thin vertical scroll bars: a rounded translucent thumb drawn with GDI+, no arrows,
// dragged with the left button. The list's own bar ("listscrollbar") keeps its thumb as an offset
// from the top of the list; the scroll dialog's ("scrollbar") in its parent's coordinates.
#pragma once

#include "lmui/lm_window.h"

class LmScrollBarCore : public CLmWindow {
public:
    static constexpr int kMinThumb = 20;

    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    uint32_t HitTest(int x, int y, BOOL deep) override;
    void Paint(HDC dc, HRGN region) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    virtual void SetRange(int page, int total);
    virtual void DragBy(int dy);
    virtual void UpdateThumb();
    [[nodiscard]] virtual int PixelToPos(int dy) const;
    [[nodiscard]] virtual int PosToPixel(int position) const;
    // Ignored unless 0 <= position <= maximum.
    void SetPos(int position);

    [[nodiscard]] int GetPos() const { return m_pos; }
    [[nodiscard]] int GetMax() const { return m_max; }
    [[nodiscard]] int BarWidth() const { return m_barWidth; }
    [[nodiscard]] int ThumbLength() const { return m_thumbLength; }
    [[nodiscard]] const RECT& ThumbRect() const { return m_thumb; }
    [[nodiscard]] int FreeTrack() const;

protected:
    explicit LmScrollBarCore(bool thumbInParentCoords) : m_thumbInParentCoords(thumbInParentCoords) {}
    void TellParent(UINT message, WPARAM wParam);
    void PaintThumb(HDC dc);
    [[nodiscard]] int ThumbOrigin() const { return m_thumbInParentCoords ? m_rect.top : 0; }

    bool m_thumbInParentCoords;
    int m_max = 0;
    int m_pos = 0;
    int m_page = 0;
    int m_total = 0;
    int m_thumbLength = kMinThumb;
    int m_dragMode = 0;
    int m_rectangleBar = 0;
    int m_barWidth = 11;
    POINT m_last{};
    RECT m_hit{};
    RECT m_thumb{};
    RECT m_track{};
    int m_permanentHide = 0;
    uint32_t m_colorBar = 0x32000000;
    uint32_t m_colorBarHover = 0x64000000;
    uint32_t m_colorBarBorder = 0;
};

class CLmWindowScollBar : public LmScrollBarCore {
public:
    CLmWindowScollBar() : LmScrollBarCore(false) {}
    const char* GetObjectClass() const override { return "listscrollbar"; }
};

class CLmScrollBar : public LmScrollBarCore {
public:
    CLmScrollBar() : LmScrollBarCore(true) {}
    const char* GetObjectClass() const override { return "scrollbar"; }
};

// Integer division rounded away from zero.
[[nodiscard]] int LmDivideAwayFromZero(long long numerator, long long denominator);

// The scroll model that the list and the scroll dialog share. A bar's position is how far the
// content is scrolled, from 0 to the bar's maximum.
namespace lm_scroll {
// Pixels that one wheel notch scrolls unless a control sets its own step.
inline constexpr int kWheelStep = 65;
// The step of one wheel message: `fixedStep` when set, else kWheelStep a notch.
[[nodiscard]] int WheelStep(int delta, int fixedStep);
// How far the content moves down for a wheel message, never past either end of the bar.
[[nodiscard]] int WheelShift(int delta, int step, int position, int maximum);
// Moves the bar so that content from `y` shows at `top`; false when it was there already.
bool ScrollBarTo(LmScrollBarCore& bar, int y, int top);
// Moves the bar by `dy` pixels of content (up for a positive `dy`), within its range.
void ScrollBarBy(LmScrollBarCore& bar, int dy);
// Moves a visible bar for a wheel message of `delta`, by `fixedStep` when set; answers how far the
// content moves down, 0 when the bar is hidden or already at that end.
int WheelBar(LmScrollBarCore& bar, int delta, int fixedStep);
}  // namespace lm_scroll

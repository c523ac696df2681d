#include "lmui/lm_scroll_bar.h"

#include "common/gdiplus.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <string_view>

int LmDivideAwayFromZero(long long numerator, long long denominator) {
    if (denominator == 0) return 0;
    long long quotient = numerator / denominator;
    if (numerator % denominator) quotient += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    return static_cast<int>(quotient);
}

HRESULT LmScrollBarCore::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "color_bar") return m_colorBar = lm::ParseHex(value), S_OK;
    if (n == "color_bar_hv") return m_colorBarHover = lm::ParseHex(value), S_OK;
    if (n == "color_bar_border") return m_colorBarBorder = lm::ParseHex(value), S_OK;
    if (n == "rectanglebar") return m_rectangleBar = lm::ParseInt(value), S_OK;
    if (n == "barwidth") return m_barWidth = lm::ParseInt(value), S_OK;
    if (n == "permanent_hide") return m_permanentHide = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

int LmScrollBarCore::FreeTrack() const { return std::max(0, Height() - m_thumbLength); }

void LmScrollBarCore::SetRange(int page, int total) {
    m_page = page;
    m_total = total;
    // The maximum is never negative, so a short content never scrolls backwards.
    m_max = std::max(0, total - page);
    m_pos = std::clamp(m_pos, 0, m_max);
    if (m_max > 0) {
        ModifyState(0, LMS_HIDDEN);
        UpdateThumb();
    } else {
        ModifyState(LMS_HIDDEN, 0);
    }
}

void LmScrollBarCore::UpdateThumb() {
    if ((m_state & LMS_HIDDEN) || m_total == 0) return;
    m_thumbLength = std::max(kMinThumb, int((long long)Height() * m_page / m_total));
    m_thumb.top = ThumbOrigin() + PosToPixel(m_pos);
    m_thumb.bottom = m_thumb.top + m_thumbLength;
}

int LmScrollBarCore::PixelToPos(int dy) const {
    const int free = FreeTrack();
    return free == 0 ? 0 : LmDivideAwayFromZero((long long)m_max * dy, free);
}

int LmScrollBarCore::PosToPixel(int position) const {
    return m_max == 0 ? 0 : LmDivideAwayFromZero((long long)FreeTrack() * position, m_max);
}

void LmScrollBarCore::SetPos(int position) {
    if (position < 0 || position > m_max) return;
    m_pos = position;
    UpdateThumb();
}

void LmScrollBarCore::TellParent(UINT message, WPARAM wParam) {
    if (CLmWindow* parent = Parent()) parent->Send(message, wParam);
}

void LmScrollBarCore::DragBy(int dy) {
    if (dy == 0) return;
    const int barTop = ThumbOrigin(), barBottom = barTop + Height();
    if (m_thumb.top + dy < barTop)
        dy = barTop - m_thumb.top;
    else if (m_thumb.bottom + dy > barBottom)
        dy = barBottom - m_thumb.bottom;
    const int old = m_pos;
    m_pos = std::clamp(m_pos + PixelToPos(dy), 0, m_max);
    m_thumb.top = ThumbOrigin() + PosToPixel(m_pos);
    m_thumb.bottom = m_thumb.top + m_thumbLength;
    TellParent(lm::kMsgScrollBy, WPARAM(m_pos - old));
}

uint32_t LmScrollBarCore::HitTest(int x, int y, BOOL) {
    if (m_permanentHide) return 0;
    const POINT point{x, y};
    return ::PtInRect(&m_hit, point) ? m_handle : 0;
}

void LmScrollBarCore::Paint(HDC dc, HRGN region) {
    if (m_permanentHide || (region && !::RectInRegion(region, &m_rect))) return;
    LmTextDcState state(dc);
    PrepareTextDc(state, dc);
    PaintThumb(dc);
}

void LmScrollBarCore::PaintThumb(HDC dc) {
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const int w = m_thumb.right - m_thumb.left, h = w / 2;
    const Gdiplus::REAL centre = Gdiplus::REAL(m_thumb.left + h);
    const bool active = (m_state & (LMS_HOVER | LMS_PUSHED)) != 0;
    Gdiplus::Pen pen(Gdiplus::Color(active ? m_colorBarHover : m_colorBar), Gdiplus::REAL(w));
    if (!m_rectangleBar) {
        pen.SetStartCap(Gdiplus::LineCapRound);
        pen.SetEndCap(Gdiplus::LineCapRound);
    }
    int y1 = m_thumb.top, y2 = m_thumb.bottom;
    if (m_thumb.top <= m_hit.top) y1 = m_hit.top + 2, y2 = m_thumb.bottom + 2;
    if (y2 >= m_hit.bottom) y2 = m_hit.bottom - 2;
    graphics.DrawLine(&pen, centre, Gdiplus::REAL(y1 + h), centre, Gdiplus::REAL(y2 - h - 1));
    if (!(m_colorBarBorder >> 24)) return;
    Gdiplus::Pen border(Gdiplus::Color(m_colorBarBorder), 1);
    if (m_rectangleBar) {
        graphics.DrawRectangle(&border, m_thumb.left, y1, w, y2 - y1);
        return;
    }
    Gdiplus::GraphicsPath outline;
    const int d = 2 * h;
    outline.AddArc(m_thumb.right - d - 1, y1, d, d, 270, 90);
    outline.AddArc(m_thumb.right - d - 1, y2 - d - 1, d, d, 0, 90);
    outline.AddArc(m_thumb.left, y2 - d - 1, d, d, 90, 90);
    outline.AddArc(m_thumb.left, y1, d, d, 180, 90);
    outline.CloseFigure();
    graphics.DrawPath(&border, &outline);
}

bool LmScrollBarCore::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_WINDOWPOSCHANGED: {
            const auto* p = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (!p) return true;
            m_rect = RECT{p->x, p->y, p->x + p->cx, p->y + p->cy};
            m_thumb.left = m_rect.left + 2;
            m_thumb.right = m_rect.right - 2;
            m_hit = m_track = m_rect;
            UpdateThumb();
            return true;
        }
        case lm::kMsgQuerySize:
            if (lParam) *reinterpret_cast<SIZE*>(lParam) = SIZE{m_barWidth, 0};
            result = 0;
            return true;
        case WM_PAINT:
            PaintThumb(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_LBUTTONDOWN: {
            const POINT p = lm::PointOf(lParam);
            RECT grip = m_thumb;
            ::InflateRect(&grip, 2, 2);
            if (::PtInRect(&grip, p)) {
                m_dragMode = 1;
                m_last = p;
            } else if (::PtInRect(&m_track, p)) {
                m_dragMode = 2;
                if (p.y > m_thumb.bottom)
                    DragBy(p.y - m_thumb.bottom);
                else if (p.y < m_thumb.top)
                    DragBy(p.y - m_thumb.top);
            }
            TellParent(lm::kMsgScrollDrag, WM_LBUTTONDOWN);
            return true;
        }
        case WM_MOUSEMOVE:
            if (m_dragMode == 1) {
                const POINT p = lm::PointOf(lParam);
                DragBy(p.y - m_last.y);
                m_last = p;
            }
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
        case WM_LBUTTONUP:
            m_dragMode = 0;
            TellParent(lm::kMsgScrollDrag, WM_LBUTTONUP);
            return true;
        case WM_MOUSELEAVE:
            m_dragMode = 0;
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
        default:
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    }
}

namespace lm_scroll {

int WheelStep(int delta, int fixedStep) { return fixedStep ? fixedStep : (std::abs(delta) / WHEEL_DELTA) * kWheelStep; }

int WheelShift(int delta, int step, int position, int maximum) {
    return delta >= 1 ? std::min(step, position) : (position + step < maximum ? -step : position - maximum);
}

bool ScrollBarTo(LmScrollBarCore& bar, int y, int top) {
    const int position = std::clamp(y - top, 0, bar.GetMax());
    if (position == bar.GetPos()) return false;
    bar.SetPos(position);
    return true;
}

void ScrollBarBy(LmScrollBarCore& bar, int dy) { bar.SetPos(std::clamp(bar.GetPos() - dy, 0, bar.GetMax())); }

int WheelBar(LmScrollBarCore& bar, int delta, int fixedStep) {
    if (!bar.IsVisible(false)) return 0;
    const int position = bar.GetPos();
    const int shift = WheelShift(delta, WheelStep(delta, fixedStep), position, bar.GetMax());
    if (shift != 0) bar.SetPos(position - shift);
    return shift;
}

}  // namespace lm_scroll

#include "lmui/lm_line_ex.h"

#include "common/gdiplus.h"
#include "lmui/lm_style.h"

#include <algorithm>

bool CLmLineEx::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_PAINT) return CLmLine::ProcessMessage(message, wParam, lParam, result);
    const COLORREF colour = LineColour();
    const auto alpha = BYTE(std::clamp(Style().alphaBg, 0, 255));
    Gdiplus::Graphics graphics(reinterpret_cast<HDC>(wParam));
    Gdiplus::Pen pen(Gdiplus::Color(alpha, GetRValue(colour), GetGValue(colour), GetBValue(colour)),
                     Gdiplus::REAL(m_width));
    pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(m_penStyle));
    const Gdiplus::Point points[2] = {{INT(m_rect.left), INT(m_rect.top)}, {INT(m_rect.right), INT(m_rect.bottom)}};
    graphics.DrawLines(&pen, points, 2);
    return true;
}

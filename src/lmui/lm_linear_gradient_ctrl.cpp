#include "lmui/lm_linear_gradient_ctrl.h"

#include "common/gdiplus.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
// RRGGBB, with or without a leading "0x".
uint32_t ParseRgb(const char* text) {
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
    return lm::ParseHex(text) & 0xFFFFFF;
}
}  // namespace

HRESULT LinearGradientCtrl::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "startcolor") return m_start = ParseRgb(value), S_OK;
    if (n == "stopcolor") return m_stop = ParseRgb(value), S_OK;
    if (n == "angle") return m_angle = lm::ParseInt(value), S_OK;
    if (n == "alpha") return m_alpha = std::clamp(lm::ParseInt(value), 0, 255), S_OK;
    return E_FAIL;
}

void LinearGradientCtrl::PaintGradient(HDC dc) const {
    // GDI+ refuses a gradient over an empty rectangle.
    if (Width() <= 0 || Height() <= 0) return;
    const Gdiplus::Color a(uint32_t(m_alpha) << 24 | m_start), b(uint32_t(m_alpha) << 24 | m_stop);
    const Gdiplus::Rect rect(m_rect.left, m_rect.top, Width(), Height());
    // The colour bands stand across the direction of the angle, and the two colours sit at the
    // corners that lie furthest back and furthest ahead in that direction.
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    const double dx = std::cos(m_angle * kDegree), dy = std::sin(m_angle * kDegree);
    const double half = (Width() * std::abs(dx) + Height() * std::abs(dy)) / 2;
    const double cx = m_rect.left + Width() / 2.0, cy = m_rect.top + Height() / 2.0;
    const Gdiplus::PointF from(Gdiplus::REAL(cx - dx * half), Gdiplus::REAL(cy - dy * half));
    const Gdiplus::PointF to(Gdiplus::REAL(cx + dx * half), Gdiplus::REAL(cy + dy * half));
    Gdiplus::LinearGradientBrush brush(from, to, a, b);
    brush.SetWrapMode(Gdiplus::WrapModeTile);
    Gdiplus::Graphics graphics(dc);
    graphics.FillRectangle(&brush, rect);
}

bool LinearGradientCtrl::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_PAINT) return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    PaintGradient(reinterpret_cast<HDC>(wParam));
    return true;
}

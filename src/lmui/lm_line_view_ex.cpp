#include "lmui/lm_line_view_ex.h"

#include "common/gdiplus.h"
#include "lmui/lm_values.h"

#include <cstring>
#include <string_view>

namespace {
constexpr size_t kArgbDigits = 8;
constexpr uint32_t kOpaque = 0xFF000000;
}  // namespace

uint32_t LmParseArgb(const char* text) {
    if (!text) return kOpaque;
    const uint32_t value = lm::ParseHex(text);
    return std::strlen(text) < kArgbDigits ? (value | kOpaque) : value;
}

HRESULT CLmLineViewEx::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "dashstyle") return m_dashStyle = lm::ParseInt(value), S_OK;
    if (n == "startcap") return m_startCap = lm::ParseInt(value), S_OK;
    if (n == "endcap") return m_endCap = lm::ParseInt(value), S_OK;
    if (n == "vertical") return m_vertical = lm::ParseInt(value), S_OK;
    if (n == "linecolor") return m_colour = LmParseArgb(value), S_OK;
    if (n == "hover_linecolor") return m_hoverColour = LmParseArgb(value), m_hasHover = true, S_OK;
    if (n == "push_linecolor") return m_pushColour = LmParseArgb(value), m_hasPush = true, S_OK;
    return E_FAIL;
}

BOOL CLmLineViewEx::NeedRedrawOnState() {
    if (CLmWindow::NeedRedrawOnState()) return TRUE;
    // A state colour shows only when a state change repaints the line.
    return (m_hasHover && m_hoverColour != m_colour) || (m_hasPush && m_pushColour != m_colour) ||
           (m_hasHover && m_hasPush && m_hoverColour == m_colour && m_pushColour == m_colour);
}

uint32_t CLmLineViewEx::LineColour() const {
    if (m_hasPush && (m_state & LMS_PUSHED)) return m_pushColour;
    if (m_hasHover && (m_state & LMS_HOVER)) return m_hoverColour;
    return m_colour;
}

void CLmLineViewEx::PaintLine(HDC dc) const {
    if (::IsRectEmpty(&m_rect)) return;
    const int w = Width(), h = Height();
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Pen pen(Gdiplus::Color(LineColour()), Gdiplus::REAL(m_vertical ? w : h));
    pen.SetStartCap(static_cast<Gdiplus::LineCap>(m_startCap));
    pen.SetEndCap(static_cast<Gdiplus::LineCap>(m_endCap));
    pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(m_dashStyle));
    if (m_vertical) {
        const INT x = m_rect.left + w / 2;
        graphics.DrawLine(&pen, x, INT(m_rect.top), x, INT(m_rect.bottom - 1));
    } else {
        const INT y = m_rect.top + h / 2;
        graphics.DrawLine(&pen, INT(m_rect.left), y, INT(m_rect.right - 1), y);
    }
}

bool CLmLineViewEx::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_PAINT) return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    PaintLine(reinterpret_cast<HDC>(wParam));
    return true;
}

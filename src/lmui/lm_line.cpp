#include "lmui/lm_line.h"

#include "common/handle.h"
#include "lmui/lm_style.h"
#include "lmui/lm_values.h"

#include <string_view>

namespace {
// The pen styles by name; GDI+ numbers its dash styles the same way.
int PenStyleOf(std::string_view name) {
    static const char* const kNames[] = {"solid", "dash", "dot", "dashdot", "dashdotdot"};
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (name == kNames[i]) return i;
    return -1;
}
}  // namespace

HRESULT CLmLine::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    if (lm::Equals(name, "style")) {
        const int style = PenStyleOf(value);
        if (style < 0) return E_FAIL;
        return m_penStyle = style, S_OK;
    }
    if (lm::Equals(name, "size")) return m_width = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

COLORREF CLmLine::LineColour() const {
    if (m_crBg != CLR_INVALID) return m_crBg;
    const COLORREF style = Style().crBg;
    return style != CLR_INVALID ? style : 0;
}

bool CLmLine::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_PAINT) return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    HDC dc = reinterpret_cast<HDC>(wParam);
    rz::UniquePen pen(::CreatePen(m_penStyle, m_width, LineColour()));
    rz::SelectedObject selected(dc, pen.get());
    ::MoveToEx(dc, m_rect.left, m_rect.top, nullptr);
    ::LineTo(dc, m_rect.right, m_rect.bottom);
    return true;
}

#include "lmui/lm_round_rect.h"

#include "common/gdiplus.h"
#include "lmui/lm_style.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <string_view>

namespace {
Gdiplus::Color Argb(COLORREF colour, int alpha) {
    return Gdiplus::Color(BYTE(std::clamp(alpha, 0, 255)), GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
}  // namespace

HRESULT CLmRoundRect::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (lm::Equals(name, "rndwidht")) return m_radiusX = lm::ParseInt(value), S_OK;
    if (lm::Equals(name, "rndheight")) return m_radiusY = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmRoundRect::AddRoundPath(Gdiplus::GraphicsPath& path, int radiusX, int radiusY) const {
    const int dw = 2 * radiusX, dh = 2 * radiusY;
    const RECT& r = m_rect;
    path.AddArc(r.right - dw - 1, r.top, dw, dh, 270, 90);
    path.AddArc(r.right - dw - 1, r.bottom - dh - 1, dw, dh, 0, 90);
    path.AddArc(r.left, r.bottom - dh - 1, dw, dh, 90, 90);
    path.AddArc(r.left, r.top, dw, dh, 180, 90);
    path.CloseFigure();
}

void CLmRoundRect::Paint(HDC dc, HRGN region) {
    if (region && !::RectInRegion(region, &m_rect)) return;
    LmTextDcState state(dc);
    PrepareTextDc(state, dc);
    PaintThroughHook(dc);
}

bool CLmRoundRect::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_PAINT) return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    Gdiplus::Graphics graphics(reinterpret_cast<HDC>(wParam));
    Gdiplus::GraphicsPath path;
    AddRoundPath(path, m_radiusX, m_radiusY);
    const COLORREF fill = m_crBg != CLR_INVALID ? m_crBg : RGB(255, 255, 255);
    Gdiplus::SolidBrush brush(Argb(fill, Style().alphaBg));
    graphics.FillPath(&brush, &path);
    return true;
}

HRESULT CLmRoundRectPath::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmRoundRect::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "bdrawbg") return m_drawBackground = lm::ParseInt(value), S_OK;
    if (n == "crline") return m_crLine = lm::ParseColor(value), S_OK;
    if (n == "crlinealpha") return m_lineAlpha = lm::ParseInt(value), S_OK;
    // Scaled once, when painting.
    if (n == "linesize") return m_lineSize = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

bool CLmRoundRectPath::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_PAINT) return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    Gdiplus::Graphics graphics(reinterpret_cast<HDC>(wParam));
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(Argb(m_crLine, m_lineAlpha), Gdiplus::REAL(ScaleForDpi(m_lineSize)));
    Gdiplus::GraphicsPath path;
    if (m_radiusX < 1 || m_radiusY < 1)
        path.AddRectangle(Gdiplus::Rect(m_rect.left, m_rect.top, Width(), Height()));
    else
        AddRoundPath(path, ScaleForDpi(m_radiusX), ScaleForDpi(m_radiusY));
    const COLORREF background = ResolveBackgroundColour();
    if (m_drawBackground && background != CLR_INVALID) {
        Gdiplus::SolidBrush brush(Argb(background, Style().alphaBg));
        graphics.FillPath(&brush, &path);
    }
    graphics.DrawPath(&pen, &path);
    return true;
}

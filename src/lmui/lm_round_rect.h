// Rounded rectangles: filled ("rundrect") and anti-aliased outlined, optionally filled
// ("rundrectpath").
#pragma once

#include "lmui/lm_window.h"

namespace Gdiplus {
class GraphicsPath;
}

class CLmRoundRect : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "rundrect"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Paint(HDC dc, HRGN region) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    // Four quarter arcs with diameters 2 * radius, closed.
    void AddRoundPath(Gdiplus::GraphicsPath& path, int radiusX, int radiusY) const;

    int m_radiusX = 0;
    int m_radiusY = 0;
};

class CLmRoundRectPath : public CLmRoundRect {
public:
    const char* GetObjectClass() const override { return "rundrectpath"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int m_drawBackground = 0;
    COLORREF m_crLine = 0;
    int m_lineAlpha = 255;
    int m_lineSize = 1;
};

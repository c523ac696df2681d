// Text that glows softly white while hovered ("shadowtext").
#pragma once

#include "lmui/lm_window.h"

class CLMShadowText : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "shadowtext"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    BOOL NeedRedrawOnState() override { return m_hoverShadow ? TRUE : CLmWindow::NeedRedrawOnState(); }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    void QuerySize(SIZE& size) override;

private:
    void PaintGlow(HDC dc);

    int m_hoverShadow = 1;
    int m_normalShadow = 0;
    COLORREF m_crShadow = RGB(255, 255, 255);
    int m_shadowAlpha = 120;
};

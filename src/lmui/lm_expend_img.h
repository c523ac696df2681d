// A sliced skin stretched over the control with slice margins of the control's own ("expendimg").
#pragma once

#include "lmui/lm_window.h"

#include <string>

class CLmExpendImg : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "expendimg"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void PaintSkin(HDC dc);

    std::string m_skin;
    int m_skinAlpha = 255;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_marginTop = 0;
    int m_marginBottom = 0;
    int m_stretch = 0;
};

// One cell of an image strip, clipped to the control or stretched over it ("imgex2").
#pragma once

#include "lmui/lm_window.h"

#include <string>

class CLmImageEx2 : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "imgex2"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void PaintCell(HDC dc);

    std::string m_skin;
    int m_alpha = 255;
    int m_sub = 0;
    int m_stretch = 0;
    int m_topDraw = 0;
};

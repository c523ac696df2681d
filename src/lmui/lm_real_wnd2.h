// The real-window place whose child paints itself whenever the host paints ("realwnd2").
#pragma once

#include "lmui/lm_real_wnd.h"

class CLmRealWnd2 : public CLmRealWnd {
public:
    const char* GetObjectClass() const override { return "realwnd2"; }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message != WM_PAINT) return CLmRealWnd::ProcessMessage(message, wParam, lParam, result);
        if (HWND child = SystemChild()) ::SendMessageW(child, WM_PAINT, 0, 0);
        result = 0;
        return true;
    }
};

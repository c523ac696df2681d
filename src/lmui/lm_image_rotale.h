// One picture of a skin strip turned about the rectangle's centre ("imgrotale").
#pragma once

#include "lmui/lm_window.h"

#include <string>

class CLmSkinBase;

class CLmImageRotale : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "imgrotale"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void PaintRotated(HDC dc, CLmSkinBase& skin, const RECT& source);

    int m_angle = 0;
    int m_sub = 0;
    std::string m_skin;
};

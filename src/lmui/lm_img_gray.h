// A picture drawn in colour or gray ("imggray").
#pragma once

#include "lmui/lm_window.h"

#include <string>

class CLmImgGray : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "imggray"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::string m_skin;
    int m_gray = 0;
};

// A button face sized to its rectangle ("imgbtnsized"): a skin by state, and a middle skin inset
// on both sides.
#pragma once

#include "lmui/lm_window.h"

#include <string>

class CLmImgbtnsized : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "imgbtnsized"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    BOOL NeedRedrawOnState() override { return TRUE; }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::string m_skin;
    std::string m_skinMid;
    int m_left = 0;
};

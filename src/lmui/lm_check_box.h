// A check box ("check"): a box skin by state and check followed by the control's text; a click
// inside the control toggles the check.
#pragma once

#include "lmui/lm_box_text_wnd.h"

class CLmCheckBox : public CLmBoxTextWnd {
public:
    CLmCheckBox();

    const char* GetObjectClass() const override { return "check"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Sent by a list row with the checked state in its event record.
    [[nodiscard]] int UniqueId() const { return m_uniqueId; }

protected:
    RECT BoxRect() override;
    int BoxHeight() override;
    BOOL FrameDpiAware() const override { return m_dpiAware; }

private:
    int m_boxHeight = 0;
    int m_uniqueId = 0;
};

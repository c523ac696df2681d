// A Windows icon drawn to the rectangle's size ("hicon"); owned, and destroyed with the control,
// when "autodel" is 1.
#pragma once

#include "lmui/lm_window.h"

class CLmHIcon : public CLmWindow {
public:
    ~CLmHIcon() override;
    const char* GetObjectClass() const override { return "hicon"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    void SetIcon(HICON icon);
    [[nodiscard]] HICON Icon() const { return m_icon; }

private:
    int m_autoDelete = 0;
    HICON m_icon = nullptr;
};

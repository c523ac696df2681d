// One page of a tab control ("tab"): a dialog with the title of its head.
#pragma once

#include "lmui/lm_dialog.h"

#include <string>

class CLmTab : public CLmDialog {
public:
    const char* GetObjectClass() const override { return "tab"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;

    [[nodiscard]] const std::wstring& Title() const { return m_title; }
    // A hidden page has no head and is never selected by the mouse.
    [[nodiscard]] bool IsHeadHidden() const { return m_hide != 0; }

private:
    std::wstring m_title;
    int m_hide = 0;
};

// The progress bar with a text after the percentage and its own bar inset ("progressex").
#pragma once

#include "lmui/lm_progress.h"

class CLmProgressEx : public CLmProgress {
public:
    const char* GetObjectClass() const override { return "progressex"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    std::wstring PercentText(int percent) const override;

private:
    std::wstring m_extendText;
    int m_posImageLeft = 2;
};

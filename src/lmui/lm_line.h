// A GDI line from the control's top-left to its bottom-right corner ("hr"), in the background
// colour, with a pen style and width.
#pragma once

#include "lmui/lm_window.h"

class CLmLine : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "hr"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    // The control's "crbg", else its style's.
    [[nodiscard]] COLORREF LineColour() const;

    int m_penStyle = PS_SOLID;
    int m_width = 1;
};

// The common part of the radio buttons and the check box: a box skin chosen by check and state,
// followed by the control's text, and a size that makes room for the box.
#pragma once

#include "lmui/lm_window.h"

#include <string>

class CLmBoxTextWnd : public CLmWindow {
public:
    CLmBoxTextWnd(const char* skin, const char* checkSkin, int boxSize, int spacing);

    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    BOOL NeedRedrawOnState() override { return TRUE; }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    [[nodiscard]] bool IsChecked() const { return (m_state & LMS_CHECKED) != 0; }
    // The "check" attribute as the layout gave it; it does not set the checked state.
    [[nodiscard]] int CheckAttribute() const { return m_check; }

protected:
    // Where the box goes inside the control, already scaled for DPI.
    [[nodiscard]] virtual RECT BoxRect() = 0;
    // The box's height, already scaled for DPI: the least height of the control.
    [[nodiscard]] virtual int BoxHeight() = 0;
    // Whether the box skin draws its margins scaled for DPI.
    [[nodiscard]] virtual BOOL FrameDpiAware() const { return FALSE; }
    void QuerySize(SIZE& size) override;
    void PaintBoxAndText(HDC dc);
    // The text starts this far right of the control's left edge.
    [[nodiscard]] int TextIndent() const { return ScaleForDpi(m_spacing + m_boxSize); }

    std::string m_skin;
    std::string m_checkSkin;
    int m_boxSize;
    int m_spacing;
    int m_check = 0;
};

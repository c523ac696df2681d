// A dialog button whose background is its style's skin drawn by state ("dlgbtnEx2").
#pragma once

#include "lmui/lm_dialog.h"

class CLmDlgBtnEx2 : public CLmDialogButton {
public:
    const char* GetObjectClass() const override { return "dlgbtnEx2"; }
    void DrawBackground(HDC dc) override;
};

// The line of "hr" drawn with GDI+, so that it carries the style's background alpha ("hrex").
#pragma once

#include "lmui/lm_line.h"

class CLmLineEx : public CLmLine {
public:
    const char* GetObjectClass() const override { return "hrex"; }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

// The plain text ("text") and the text button ("button"): windows that only name their own tag.
#pragma once

#include "lmui/lm_window.h"

class CLmStatic : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "text"; }
};

class CLmButton : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "button"; }
};

// A plain text control under its own tag ("link"); a click opens its "href".
#pragma once

#include "lmui/lm_window.h"

class CLmLink : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "link"; }
};

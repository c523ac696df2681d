// The animate element's opacity channel: 0 to 255.
#pragma once

#include "lmui/lm_animate_base.h"

class CLMAlphaAnimate : public CLMAnimateBase {
public:
    const char* GetKeys() const override { return "alpha"; }
};

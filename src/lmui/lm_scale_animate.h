// The animate element's scale channel: a factor about the composed image's centre.
#pragma once

#include "lmui/lm_animate_base.h"

class CLMScaleAnimate : public CLMAnimateBase {
public:
    const char* GetKeys() const override { return "scale"; }
};

// The animate element's offset channel: x and y, added to the composed image's position.
#pragma once

#include "lmui/lm_animate_base.h"

class CLMTransformAnimate : public CLMAnimateBase {
public:
    const char* GetKeys() const override { return "x:y"; }
};

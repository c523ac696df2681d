// The radio button of custom skins ("customradio"): its box stays where the geometry puts it.
#pragma once

#include "lmui/lm_radio_box.h"

class CLmSelfDefineRadioBox : public CLmRadioBox {
public:
    const char* GetObjectClass() const override { return "customradio"; }

protected:
    bool CorrectsFace() const override { return false; }
};

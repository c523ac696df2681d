// The user-folder PNG skin ("skinpng").
#pragma once

#include "lmui/lm_normal_skin.h"

class CLmNormalPngSkin : public CLmNormalSkin {
public:
    const char* GetObjectClass() const override { return "skinpng"; }

protected:
    const wchar_t* FileType() const override { return L"png"; }
    bool ReadsConfiguredAlpha() const override { return true; }
};

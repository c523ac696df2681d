// The user-folder JPEG skin ("skinjpg").
#pragma once

#include "lmui/lm_normal_skin.h"

class CLmNormalJPGSkin : public CLmNormalSkin {
public:
    const char* GetObjectClass() const override { return "skinjpg"; }

protected:
    const wchar_t* FileType() const override { return L"jpg"; }
    bool ReadsConfiguredAlpha() const override { return false; }
};

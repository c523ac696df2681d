// The size answer of the image controls: the skin's width and height replace the sides of the
// window's own answer where they are not 0.
#pragma once

#include "lmui/lm_skin_table.h"

#include <string>

// True when the skin exists; `scale` turns a skin side into the window's units.
template <typename Scale>
bool LmApplySkinSize(const std::string& skinName, SIZE& size, Scale scale) {
    CLmSkinBase* skin = LmSkinTable::Instance().GetSkin(skinName);
    if (!skin) return false;
    const SIZE skinSize = skin->GetSkinSize();
    if (skinSize.cx) size.cx = scale(skinSize.cx);
    if (skinSize.cy) size.cy = scale(skinSize.cy);
    return true;
}

inline bool LmApplySkinSize(const std::string& skinName, SIZE& size) {
    return LmApplySkinSize(skinName, size, [](int side) { return side; });
}

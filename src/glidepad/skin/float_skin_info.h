// One skin as the skin manager reports it to windows.
#pragma once

#include <string>

struct FloatSkinInfo {
    std::wstring name;  // the display text
    std::wstring id;    // the skin name, also the package's file name
    int single = 0;     // 1 for the current skin, 0 in list entries
    std::wstring tiptext;
};

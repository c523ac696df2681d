// One skin entry of the skin manager's lists.
#pragma once

#include <string>

struct AutoSkinItem {
    std::wstring name;  // the skin id, also the package's file name
    int builtin = 0;    // 1 in the two built-in entries
    std::wstring text;  // the display text
    int outOfWindow = 0;
    int beforeBegin = 0;
    std::wstring logicId;
    int popTimeout = 0;
};

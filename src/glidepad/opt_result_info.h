// One speed-up result text with its button: what the result tip shows after a speed-up.
#pragma once
#include <string>

struct OptResultInfo {
    std::wstring text;
    std::wstring buttonText;
    std::wstring link;
    std::wstring command;
    std::wstring textStyle;
    std::wstring buttonTextStyle;
    std::wstring buttonBackgroundStyle;
    std::wstring icon;
    int type = 1;
    int linkText = 0;
    int freedMegabytes = 0;
    int displayMilliseconds = 2000;
    int autoSkinTextNumber = 0;

    // Empties the texts and zeroes every number, the type and display time included.
    void Clear() {
        *this = OptResultInfo{};
        type = 0;
        displayMilliseconds = 0;
    }
};

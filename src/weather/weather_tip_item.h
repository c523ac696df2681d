// What one of the weather tips is asked to show: its kind, a second number and a text.
#pragma once

#include <string>

struct WeatherTipItem {
    explicit WeatherTipItem(int kind) : nKind(kind) {}
    int nKind;
    int nValue = 0;
    std::wstring strText;
};

// The weather warning pop, which the pop-control library draws itself: one plain card beside the
// ball with the warning's type, its level in the level's colour, the notice, a close button and a
// time-out. Runs on a thread of its own; a new warning replaces the card that shows.
#pragma once

#include <string>

struct WarningCardContent {
    std::wstring city;
    std::wstring warn;
    std::wstring level;
    std::wstring notice;
    std::wstring temp;
    unsigned publishTime = 0;
    int timeoutSeconds = 120;
};

// Starts the card; false when its thread cannot start.
bool ShowWarningCard(const WarningCardContent& content);

// The level's colour as 0xRRGGBB: red, orange, yellow, blue, else the accent.
unsigned WarningLevelColour(const std::wstring& level);

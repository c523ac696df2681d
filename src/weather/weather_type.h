// The weather types: a small number for a weather text such as a day's words, from the suite's
// weather type file, which the forecast tips' icon choice uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct KWeatherType {
    int type = 0;       // not 0 and below 10
    std::wstring name;  // the file's section name
    std::vector<std::wstring> words;
};

// The module's folder + ressrc\chs\weathertype.ini.
[[nodiscard]] std::wstring GetWeatherTypePath();

// Every usable type of the file, in the order of its section names; empty when it is missing.
[[nodiscard]] std::vector<KWeatherType> LoadWeatherTypes(const std::wstring& path);

// The type of a text equal to one of its words (ignoring case); else, with the text cut at its
// first "转" to the part before it (`firstPart`) or after it, the first type whose name the text
// contains; 0 when none.
[[nodiscard]] int MatchWeatherType(const std::vector<KWeatherType>& types, std::wstring_view text, bool firstPart);

// MatchWeatherType over the module's table, loaded on the first call and kept for the process.
[[nodiscard]] int GetWeatherType(std::wstring_view text, bool firstPart);

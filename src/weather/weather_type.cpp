/*
 * Maps a weather text to a small type number. GetWeatherType loads the table from the INI file
 * once and passes it to MatchWeatherType, which tries the types' words first and their names
 * second; list order decides between several matches.
 */
#include "weather/weather_type.h"

#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/text.h"

#include <mutex>

namespace {

constexpr int kMaxType = 10;
constexpr wchar_t kTurn[] = L"转";

}  // namespace

std::wstring GetWeatherTypePath() { return rz::GetModuleDir(rz::GetCurrentModule()) + L"ressrc\\chs\\weathertype.ini"; }

std::vector<KWeatherType> LoadWeatherTypes(const std::wstring& path) {
    KIniFile ini;
    ini.LoadFile(path.c_str(), rz::ini::kIniUtf16);
    std::vector<KWeatherType> types;
    for (const auto& [section, keys] : ini.GetSections()) {
        if (section == L"common") continue;
        KWeatherType type;
        type.type = ini.GetInt(section, L"t", 0);
        // 0 is MatchWeatherType's answer for no match, so a section without `t` cannot be a type.
        if (type.type == 0 || type.type >= kMaxType) continue;
        type.name = section;
        // Words are numbered without gaps: with w0, w1 and w3 the loop stops at w2 and w3 is not
        // read.
        for (int i = 0;; ++i) {
            const std::wstring word = ini.GetString(section, rz::Format(L"w%d", i));
            if (word.empty()) break;
            type.words.push_back(word);
        }
        types.push_back(std::move(type));
    }
    return types;
}

int MatchWeatherType(const std::vector<KWeatherType>& types, std::wstring_view text, bool firstPart) {
    for (const KWeatherType& type : types) {
        for (const std::wstring& word : type.words) {
            if (rz::EqualsNoCase(word, text)) return type.type;
        }
    }
    const size_t turn = text.find(kTurn);
    // "晴转多云" gives "晴" for the first part and "多云" for the other; + 1 skips the one character of
    // kTurn.
    if (turn != std::wstring_view::npos) text = firstPart ? text.substr(0, turn) : text.substr(turn + 1);
    for (const KWeatherType& type : types) {
        if (text.find(type.name) != std::wstring_view::npos) return type.type;
    }
    return 0;
}

int GetWeatherType(std::wstring_view text, bool firstPart) {
    static std::once_flag loaded;
    static std::vector<KWeatherType> types;
    std::call_once(loaded, [] { types = LoadWeatherTypes(GetWeatherTypePath()); });
    return MatchWeatherType(types, text, firstPart);
}

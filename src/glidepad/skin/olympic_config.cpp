#include "glidepad/skin/olympic_config.h"

#include "common/ini/ini_wrap_ex.h"
#include "common/text.h"

#include <cwchar>

namespace rz::olympic {

namespace {

constexpr wchar_t kSection[] = L"glidepad";

int ReadInt(const KIniWrapEx& file, const wchar_t* section, const wchar_t* key, int fallback) {
    const wchar_t* text = file.GetString(section, key, nullptr);
    return text && *text ? int(std::wcstol(text, nullptr, 10)) : fallback;
}

KIniWrapEx LoadUser(const std::wstring& folder) {
    KIniWrapEx file;
    (void)file.LoadFile(GetOlympicUserCfgPath(folder).c_str(), rz::ini::kIniUtf8);
    return file;
}

void WriteUser(const std::wstring& folder, const wchar_t* key, const std::wstring& value) {
    KIniWrapEx file = LoadUser(folder);
    file.SetString(kSection, key, value);
    (void)file.SaveFile(GetOlympicUserCfgPath(folder).c_str(), rz::ini::kIniUtf8);
}

int ReadUserInt(const std::wstring& folder, const wchar_t* key) { return ReadInt(LoadUser(folder), kSection, key, 0); }

}  // namespace

std::wstring GetOlympicCloudCfgPath(const std::wstring& folder) { return folder + L"data\\olympiccfg_cloud.ini"; }
std::wstring GetOlympicUserCfgPath(const std::wstring& folder) { return folder + L"data\\olympiccfg_user.ini"; }

int QueryIntervalOf(int queryTime) { return queryTime > 0 ? queryTime : kDefaultQueryMs; }

CloudConfig ReadCloudConfig(const std::wstring& folder, int everChanged) {
    CloudConfig config;
    KIniWrapEx file;
    if (!file.LoadFile(GetOlympicCloudCfgPath(folder).c_str(), rz::ini::kIniUtf8)) {
        config.floatSkinTip = everChanged;
        return config;
    }
    config.global = ReadInt(file, L"switch", L"global", 0);
    config.queryMs = QueryIntervalOf(ReadInt(file, kSection, L"query_time", kDefaultQueryMs));
    config.revert = ReadInt(file, kSection, L"revert", 0);
    config.floatSkinTip = ReadInt(file, kSection, L"float_skin_tip", everChanged);
    return config;
}

void SetOlympicManualChanged(const std::wstring& folder) { WriteUser(folder, L"manual_changed", L"1"); }
void SetOlympicEverChanged(const std::wstring& folder) { WriteUser(folder, L"ever_changed", L"1"); }
void SetOlympicSkinNoNeed(const std::wstring& folder) { WriteUser(folder, L"skin_no_need", L"1"); }

void SetOlympicLastSkin(const std::wstring& folder, const std::wstring& name) {
    // A line break would start another key of the file; no skin is named so.
    if (name.find_first_of(L"\r\n") != std::wstring::npos) return;
    WriteUser(folder, L"last_skin", name);
}

std::wstring GetOlympicLastSkin(const std::wstring& folder) {
    const KIniWrapEx file = LoadUser(folder);
    return file.GetString(kSection, L"last_skin", L"default");
}

bool IsOlympicManualChanged(const std::wstring& folder) { return ReadUserInt(folder, L"manual_changed") != 0; }
bool IsOlympicSkinNoNeed(const std::wstring& folder) { return ReadUserInt(folder, L"skin_no_need") != 0; }
bool IsOlympicEverChanged(const std::wstring& folder) { return ReadUserInt(folder, L"ever_changed") != 0; }

OlympicDecision DecideOlympicCheck(const OlympicCheck& c) {
    OlympicDecision d;
    d.log.push_back(L"KGlidePadOlympicMode: Current skin is " + c.currentSkin);
    const bool olympicNow = rz::EqualsNoCase(c.currentSkin, kOlympicSkin);
    if (c.manualChanged) {
        d.log.push_back(L"KGlidePadOlympicMode revert: manual changed");
        d.step = OlympicStep::End;
        return d;
    }
    if (c.revert != 0) {
        d.log.push_back(L"KGlidePadOlympicMode: need to revert");
        if (olympicNow) {
            d.log.push_back(L"KGlidePadOlympicMode revert: start revert");
            d.step = OlympicStep::AskRevert;
        } else {
            d.log.push_back(L"KGlidePadOlympicMode revert: not olympic skin");
            d.step = OlympicStep::End;
        }
        return d;
    }
    if (c.skinNoNeed) {
        d.log.push_back(L"KGlidePadOlympicMode: no need");
        d.step = OlympicStep::End;
        return d;
    }
    if (!c.ballShown) {
        d.log.push_back(L"KGlidePadOlympicMode: float win is not show");
        return d;
    }
    d.log.push_back(rz::Format(L"KGlidePadOlympicMode: olympic mode: %d ever changed: %d", c.eventOpen ? 1 : 0,
                               c.everChanged ? 1 : 0));
    if (!c.eventOpen || c.everChanged) return d;
    if (c.floatSkinTip == 0) {
        d.log.push_back(L"KGlidePadOlympicMode auto change: tip switch off");
        return d;
    }
    if (!olympicNow) d.step = OlympicStep::AskStart;
    return d;
}

}  // namespace rz::olympic

#include "common/glidepad_settings.h"

#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/reg_key.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/time/time.h"

#include <iterator>

namespace rz {

namespace {

constexpr const wchar_t* kRemindWeatherDayNames[kRemindWeatherDays] = {
    L"today", L"tomorrow", L"warn", L"weekend", L"holidays",
};

constexpr wchar_t kMobileAssistantKey[] = L"SOFTWARE\\Halvora\\Tembaro\\cfg";
constexpr size_t kSkinNameMaxLength = 260;

int ReadInt(const wchar_t* name, int defaultValue) {
    int value = defaultValue;
    RegReadInt(name, value);
    return value;
}

// Tells every top-level window, in this and other processes, which setting changed.
void BroadcastSettingChange(BallSettingChange code) {
    if (g_uMsgGlidePadCommand) ::PostMessageW(HWND_BROADCAST, g_uMsgGlidePadCommand, code, 0);
}

}  // namespace

std::wstring RemindWeatherKey(int index) {
    if (index < 0 || index >= kRemindWeatherDays) return {};
    return std::wstring(ball_setting::kRemindWeatherPrefix) + kRemindWeatherDayNames[index];
}

int BallShowOptionOf(int stored) {
    return stored == kBallShowWeather || stored == kBallShowSingle ? stored : kBallShowNet;
}

int SkinTypeCodeOf(const std::wstring& skinType) {
    if (EqualsNoCase(skinType, L"green2")) return 5;
    if (EqualsNoCase(skinType, L"green1")) return 4;
    if (EqualsNoCase(skinType, L"pink")) return 3;
    if (skinType == L"spring") return 2;
    return 1;
}

int GetRemindWeather(int index) {
    const std::wstring key = RemindWeatherKey(index);
    return key.empty() ? 0 : ReadInt(key.c_str(), 0);
}

int GetBallShowOption() { return BallShowOptionOf(ReadInt(ball_setting::kBallShowOption, kBallShowNet)); }
int GetCloseTemporarily() { return ReadInt(ball_setting::kCloseTemporarily, 0); }
int GetShowPushMessage() { return ReadInt(ball_setting::kShowPushMessage, 1); }
int GetNewsRemind() { return ReadInt(ball_setting::kNewsRemind, 1); }
int GetGameAccelerate() { return ReadInt(ball_setting::kGameAccelerate, 1); }
int GetShowPanelButton() { return ReadInt(ball_setting::kShowPanelButton, 1); }
int GetShowFootball() { return ReadInt(ball_setting::kShowFootball, 1); }

std::wstring GetGlidePadSkinType() {
    std::wstring text = L"spring";
    ReadOperationValue(ball_setting::kSkinType, text);
    return text;
}

int GetGlidePadSkinTypeCode() { return SkinTypeCodeOf(GetGlidePadSkinType()); }

int GetMobileTipSetting() {
    KRegKey key;
    DWORD value = 1;
    if (!key.OpenExisting(HKEY_LOCAL_MACHINE, kMobileAssistantKey, KEY_READ)) return 1;
    if (!key.QueryDWORD(L"velmfloatshowtip", value)) return 1;
    return static_cast<int>(value);
}

bool SetGlidePadTopMost(int flag) {
    const bool written = WriteOperationInt(kTopmostSetting, flag);
    BroadcastSettingChange(kTopMostChanged);
    return written;
}

bool SetGlidePadAutoHide(int flag) {
    const bool written = WriteOperationInt(kAutoHideSetting, flag);
    BroadcastSettingChange(kAutoHideChanged);
    return written;
}

bool SetBallShowOption(int value) {
    const bool written = WriteOperationInt(ball_setting::kBallShowOption, value);
    BroadcastSettingChange(kBallShowOptionChanged);
    return written;
}

bool SetGlidePadStartupTipTime(int64_t time) {
    if (time == 0) time = rz::time::KTime::GetCurrentTime().GetTime();
    return WriteOperationValue(ball_setting::kStartupTipTime, Format(L"%lld", static_cast<long long>(time)).c_str());
}

bool SetRemindWeather(int index, int flag) {
    const std::wstring key = RemindWeatherKey(index);
    return !key.empty() && WriteOperationInt(key.c_str(), flag);
}

bool ResetTipSetting(const wchar_t* name) {
    if (!name) return false;
    return WriteOperationValue((std::wstring(name) + L"_tip").c_str(), L"0");
}

std::wstring UserSkinFilePath() { return GetModuleDir(nullptr) + L"data\\floatskin\\user.ini"; }

int GetGlidePadAbResult(const std::wstring& userFile) {
    KIniFile file;
    if (!file.LoadFile(userFile.c_str(), ini::kIniUtf8)) return 0;
    return file.GetInt(L"glidepadab", L"result", 1);
}

std::wstring GetLastSkinName(const std::wstring& userFile) {
    wchar_t name[kSkinNameMaxLength] = {};
    ::GetPrivateProfileStringW(L"history2", L"item0", L"default", name, static_cast<DWORD>(std::size(name)),
                               userFile.c_str());
    return name;
}

}  // namespace rz

#include "common/pop/news_settings.h"

#include "common/command_line.h"
#include "common/ini/profile_ini.h"
#include "common/module_path.h"
#include "common/switch_file.h"
#include "common/text.h"
#include "common/win.h"

#include <shellapi.h>

namespace news {

namespace {

constexpr wchar_t kMiniSiteSection[] = L"operation";
constexpr int kShellSuccessAbove = 32;

std::wstring MiniSiteSettingsPath() { return rz::GetModuleDir(nullptr) + L"data\\newsminisitecfgex.ini"; }

std::wstring LastShowTimeKey(const wchar_t* name) {
    return rz::Format(L"kminisite_pop_name_last_showtime_%s", name ? name : L"");
}

}  // namespace

bool IsNewsSwitchOn(int type) {
    rz::KSwitchFile& switches = rz::KSwitchFile::Instance();
    switches.Load();
    return switches.GetValue(L"news", type == kMiniSitePop ? L"minisite_popcenter" : L"newspop_popcenter") != 0;
}

bool IsNoShowNewsByVt() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (::RegGetValueW(HKEY_CURRENT_USER, kNewsKey, L"noshownewsbykvt", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return false;
    return value != 0;
}

int64_t GetMiniSiteLastShowTime(const wchar_t* name) {
    KProfileIni ini;
    if (!ini.SetPath(MiniSiteSettingsPath().c_str(), true)) return 0;
    return ini.GetInt64(kMiniSiteSection, LastShowTimeKey(name).c_str(), 0);
}

bool SetMiniSiteLastShowTime(const wchar_t* name, int64_t time) {
    KProfileIni ini;
    if (!ini.SetPath(MiniSiteSettingsPath().c_str(), true)) return false;
    return ini.SetInt64(kMiniSiteSection, LastShowTimeKey(name).c_str(), time);
}

int GetNewsCtrlResultPage() {
    const std::wstring file = rz::GetModuleDir(nullptr) + L"data\\newsctrl\\newsctrl.config";
    if (!rz::FileExists(file)) return 1;
    wchar_t text[MAX_PATH] = {};
    ::GetPrivateProfileStringW(L"newsctrl", L"glidepad_result_page", L"", text, MAX_PATH, file.c_str());
    return *text ? _wtoi(text) : 1;
}

bool StartShareTool(int t, const std::wstring& dataFile, const std::wstring& tool, int p, int s) {
    if (dataFile.empty() || tool.empty() || !rz::FileExists(dataFile) || !rz::FileExists(tool)) return false;
    // The data file's path is one argument, whatever it holds.
    const std::wstring parameters =
        rz::Format(L"/t=%d /p=%d /s=%d ", t, p, s) + rz::QuoteArgument(L"/d=" + dataFile) + L" /f=0";
    const auto answer = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", tool.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
    return answer > kShellSuccessAbove;
}

}  // namespace news

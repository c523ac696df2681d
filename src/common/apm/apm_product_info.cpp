#include "common/apm/apm_product_info.h"

#include "common/module_path.h"
#include "common/product_paths.h"
#include "common/system_info.h"
#include "common/text.h"
#include "common/win.h"
#include "common/yr_ini.h"

#include <shlobj.h>

namespace rz {

namespace {

constexpr wchar_t kCacheSubFolder[] = L"\\Halvora\\tam\\apmcache\\";
constexpr wchar_t kServicesFile[] = L"data\\services.ini";

std::string Ansi(const std::wstring& text) { return WideToCodePage(text, CP_THREAD_ACP); }

}  // namespace

int64_t KAPMProductInfo::GetRegistryRoot() {
    return static_cast<int64_t>(reinterpret_cast<LONG_PTR>(HKEY_CURRENT_USER));
}

void KAPMProductInfo::Fill() {
    std::wstring suite;
    GetProductInstallPath(kProductSuite, suite);
    m_logDir = suite.empty() ? std::string() : Ansi(ApmLogDirOf(suite));
    m_cacheDir = GetApmCacheDir();
    if (suite.empty()) return;
    AddPathSeparator(suite);
    const yr::WinUtils::YRIni services((suite + kServicesFile).c_str());
    m_appKey = WideToUtf8(services.ReadString(L"apm", L"app_key", L""));
    m_appSecret = WideToUtf8(services.ReadString(L"apm", L"app_secret", L""));
    m_baseUrl = WideToUtf8(services.ReadString(L"apm", L"base_url", L""));
}

std::wstring ApmLogDirOf(std::wstring suiteFolder) {
    AddPathSeparator(suiteFolder);
    return suiteFolder + L"log";
}

std::string GetApmCacheDir() {
    wchar_t appData[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, TRUE) || !*appData) return {};
    const std::wstring folder = std::wstring(appData) + kCacheSubFolder;
    CreateDirectoryTree(folder);
    return Ansi(folder);
}

}  // namespace rz

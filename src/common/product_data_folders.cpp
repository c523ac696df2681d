#include "common/product_data_folders.h"

#include "common/installed_software.h"
#include "common/launch_helpers.h"
#include "common/module_path.h"
#include "common/product_paths.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/system_info.h"
#include "common/text_util.h"

namespace rz {

namespace {

// A text value of a key under HKEY_LOCAL_MACHINE; empty when missing or of another type.
std::wstring ReadMachineString(const wchar_t* keyPath, const wchar_t* valueName) {
    KRegKey key;
    std::wstring value;
    if (!key.OpenExisting(HKEY_LOCAL_MACHINE, keyPath, KEY_READ) || !key.QueryString(valueName, value)) return {};
    return value;
}

bool IsExistingFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder of a value, kept only when it exists.
std::wstring ExistingFolderValue(const wchar_t* keyPath, const wchar_t* valueName) {
    std::wstring folder = ReadMachineString(keyPath, valueName);
    if (folder.empty() || !IsExistingFolder(folder)) return {};
    return folder;
}

void CreateWhenMissing(const std::wstring& folder) {
    if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) CreateDirectoryTree(folder);
}

}  // namespace

std::wstring HostProductRoot(int productId) {
    std::wstring root;
    switch (productId) {
        case kProductDriverManager:
            root = ExistingFolderValue(L"SOFTWARE\\Hostrane\\Tractwise", L"AppPath");
            break;
        case kProductBaseService:
            root = ExistingFolderValue(L"SOFTWARE\\Ostrel", L"ProgramPath");
            break;
        case kProductDesktopOrganiser:
            root = ExistingFolderValue(L"SOFTWARE\\Oqta\\Pimvale", L"ProgramPath");
            break;
        case kProductWifi:
            TrimText(ReadMachineString(L"SOFTWARE\\Halvora\\Sendrow", L"WorkPath"), root);
            break;
        case kProductCalendar:
            root = ReadMachineString(L"SOFTWARE\\Oqta\\Varnik", L"ProgramPath");
            break;
        case kProductBrowser:
            root = RegReadInstallFolder(L"SOFTWARE\\Pallux", L"ProgramPath");
            break;
        case kProductBrowserAi:
            root = RegReadInstallFolder(L"SOFTWARE\\PalluxAI", L"ProgramPath");
            break;
        default:
            root = GetSuiteInstallDir();
            break;
    }
    if (root.empty()) return GetExeDirWithSeparator();
    // Every path below is glued to the root, so it always ends in a separator.
    AddPathSeparator(root);
    return root;
}

ProductDataFolders::ProductDataFolders(const std::wstring& root) {
    const std::wstring vesko = root + L"vesko\\";
    m_paths = {root,
               vesko + L"scene\\",
               vesko,
               vesko + L"requestor.ini",
               vesko + L"matchinfo.ini",
               vesko + L"index.ini",
               vesko + L"data\\",
               vesko + L"selfdetect.ini",
               vesko + L"canceled.ini",
               vesko + L"requestlimit.ini",
               vesko + L"requestlimitrecord.ini",
               vesko + L"runrecord.ini",
               root + L"data\\kunioncfg.dat",
               vesko + L"vt_ut.dat",
               root,
               vesko + L"timecommonpop.dat",
               vesko + L"lpp.dat",
               vesko + L"extrainfo.ini"};
    CreateWhenMissing(m_paths[kDataSceneFolder]);
    CreateWhenMissing(m_paths[kDataVeskoFolder]);
    CreateWhenMissing(m_paths[kDataDataFolder]);
}

const ProductDataFolders& ProductDataFolders::Instance() {
    static const ProductDataFolders instance(HostProductRoot(GetHostProductId()->id));
    return instance;
}

std::wstring GetSceneNameSuffix(int productId) {
    switch (productId) {
        case kProductDriverManager:
            return L"_twx";
        case kProductWifi:
            return L"_sendrow";
        case kProductBaseService:
            return L"_hlx";
        case kProductCalendar:
            return L"_varnik";
        case kProductBrowser:
            return L"_pallux";
        case kProductDesktopOrganiser:
            return L"_pimvale";
        case kProductBrowserAi:
            return L"_palluxAI";
        default:
            return {};
    }
}

TryNoSource HostProductTryNoSource(int productId, const std::wstring& root) {
    switch (productId) {
        case kProductDriverManager:
        case kProductWifi:
            return {root + L"trovil.svr", 1611};
        case kProductBrowser:
            return {root + L"ressrc\\chs\\trovil.svr", 8001};
        default:
            return {root + L"ressrc\\chs\\trovil.svr", 1335};
    }
}

int GetHostProductTryNo() {
    const TryNoSource source =
        HostProductTryNoSource(GetHostProductId()->id, ProductDataFolders::Instance().Path(kDataRoot));
    return int(::GetPrivateProfileIntW(L"Common", L"TryNo", source.fallback, source.file.c_str()));
}

const wchar_t* HostProductKeyPath(int productId) {
    switch (productId) {
        case kProductDriverManager:
            return L"SOFTWARE\\Hostrane\\Tractwise";
        case kProductBaseService:
            return L"SOFTWARE\\Ostrel";
        case kProductBrowser:
            return L"SOFTWARE\\Pallux\\Common";
        default:
            return L"Software\\Halvora\\antivirus\\sysopt";
    }
}

bool EnsureHostProductKey() {
    KRegKey key;
    return key.OpenLocalMachine(HostProductKeyPath(GetHostProductId()->id), false);
}

}  // namespace rz

#include "common/product_paths.h"

#include "common/reg_key.h"
#include "common/safe_path.h"
#include "common/system_info.h"
#include "common/text.h"

#include <span>

namespace rz {

namespace {

struct ProductRow {
    int id;
    const wchar_t* key;
    const wchar_t* value;
    bool folderOfValue;  // the value is a file path, and the product's folder is that file's
    REGSAM access;
};

constexpr REGSAM kEarlierSuiteAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

constexpr ProductRow kProducts[] = {
    {kProductSuite, L"SOFTWARE\\Halvora\\Antivirus", L"ProgramPath", false, KEY_READ},
    {kProductEarlierSuite, L"SOFTWARE\\Wardel", L"Install Path", false, kEarlierSuiteAccess},
    {kProductDriverManager, L"SOFTWARE\\Hostrane\\Tractwise", L"AppPath", false, KEY_READ},
    {kProductWifi, L"SOFTWARE\\Halvora\\Sendrow", L"WorkPath", false, KEY_READ},
    {kProductBaseService, L"SOFTWARE\\Ostrel", L"ProgramPath", false, KEY_READ},
    {kProductCalendar, L"SOFTWARE\\Oqta\\Varnik", L"ProgramPath", false, KEY_READ},
    {kProductBrowser, L"SOFTWARE\\pallux", L"ProgramPath", false, KEY_READ},
    {kProductPdf, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Keldora", L"UninstallString", true,
     KEY_READ},
    {kProductDesktopOrganiser, L"SOFTWARE\\Oqta\\Pimvale", L"ProgramPath", false, KEY_READ},
    {kProductSlimming, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dorvesta", L"UninstallString", true,
     KEY_READ},
    {kProductPictureViewer, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumbrey", L"UninstallString",
     true, KEY_READ},
    {kProductPcManagerTagged, L"SOFTWARE\\Quelm", L"ProgramPath", true, KEY_READ},
    {kProductPcManager, L"SOFTWARE\\Quelm", L"ProgramPath", true, KEY_READ},
    {kProductBrislow, L"SOFTWARE\\Brislow", L"ProgramPath", true, KEY_READ},
    {kProductBrowserAi, L"SOFTWARE\\palluxAI", L"ProgramPath", false, KEY_READ},
};

// The products that may host the module, in the order they are tried; the PC manager's editions
// come between the PDF product and the picture viewer.
constexpr int kHostCandidatesBefore[] = {
    kProductSuite,        kProductDriverManager, kProductBaseService, kProductDesktopOrganiser,
    kProductEarlierSuite, kProductWifi,          kProductBrowser,     kProductBrowserAi,
    kProductPdf};
constexpr int kHostCandidatesAfter[] = {kProductPictureViewer, kProductBrislow};

// The file whose presence in the PC manager's folder marks the tagged edition.
constexpr wchar_t kPcManagerTagFile[] = L"product_tag_quelm_ch.tag";

const ProductRow* FindProduct(int id) {
    for (const ProductRow& row : kProducts) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// Lower case without trailing backslashes, as install folders and executable paths are compared.
std::wstring ComparablePath(std::wstring_view text) {
    while (!text.empty() && text.back() == L'\\') text.remove_suffix(1);
    return LowerCase(text);
}

void TryHostProduct(int id, const std::wstring& folder, std::wstring_view exePath, HostProductInfo& best) {
    if (!IsUnderInstallDir(folder, exePath) || folder.size() < best.folder.size()) return;
    best.folder = folder;
    AddPathSeparator(best.folder);
    best.id = id;
}

bool IsPlainFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool ReadProductRegValue(const wchar_t* keyPath, std::wstring& text, const wchar_t* valueName, REGSAM access) {
    KRegKey key;
    std::wstring value;
    if (!key.OpenExisting(HKEY_LOCAL_MACHINE, keyPath, access) || !key.QueryString(valueName, value)) return false;
    if (value.size() > MAX_PATH) value.resize(MAX_PATH);
    if (value.empty()) return false;
    text = std::move(value);
    return true;
}

std::optional<std::wstring> FolderOfValue(std::wstring_view value) {
    std::wstring path(value);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    const size_t last = path.rfind(L'\\');
    if (last == std::wstring::npos) return std::nullopt;
    path.resize(last);
    return path;
}

bool GetProductInstallPath(int productId, std::wstring& folder) {
    const ProductRow* row = FindProduct(productId);
    std::wstring value;
    if (!row || !ReadProductRegValue(row->key, value, row->value, row->access)) return false;
    if (row->folderOfValue) {
        std::optional<std::wstring> holder = FolderOfValue(value);
        if (!holder) return false;
        value = std::move(*holder);
    }
    folder = std::move(value);
    return true;
}

bool IsUnderInstallDir(std::wstring_view installFolder, std::wstring_view exePath) {
    if (installFolder.empty() || exePath.empty()) return false;
    const std::wstring folder = ComparablePath(installFolder);
    const std::wstring exe = ComparablePath(exePath);
    return exe.starts_with(folder);
}

HostProductInfo ChooseHostProduct(std::wstring_view exePath, const std::map<int, std::wstring>& installFolders,
                                  bool pcManagerTagged) {
    HostProductInfo best;
    const auto tryEach = [&](std::span<const int> ids) {
        for (int id : ids) {
            if (const auto found = installFolders.find(id); found != installFolders.end()) {
                TryHostProduct(id, found->second, exePath, best);
            }
        }
    };
    tryEach(kHostCandidatesBefore);
    if (const auto found = installFolders.find(kProductPcManagerTagged); found != installFolders.end()) {
        const std::wstring& folder = found->second;
        // This folder is kept as read, without a separator added.
        if (IsUnderInstallDir(folder, exePath) && folder.size() >= best.folder.size()) {
            best.folder = folder;
            best.id = pcManagerTagged ? kProductPcManagerTagged : kProductPcManager;
        }
    }
    tryEach(kHostCandidatesAfter);
    return best;
}

int DetectHostProductId(HostProductInfo& record) {
    record = {};
    const std::wstring exePath = GetExeFilePath();
    std::map<int, std::wstring> installFolders;
    const auto readEach = [&](std::span<const int> ids) {
        for (int id : ids) {
            if (std::wstring folder; GetProductInstallPath(id, folder)) installFolders[id] = std::move(folder);
        }
    };
    readEach(kHostCandidatesBefore);
    readEach(kHostCandidatesAfter);
    bool pcManagerTagged = false;
    if (std::wstring folder; GetProductInstallPath(kProductPcManagerTagged, folder)) {
        pcManagerTagged = IsPlainFile(JoinPath(folder, kPcManagerTagFile));
        installFolders[kProductPcManagerTagged] = std::move(folder);
    }
    record = ChooseHostProduct(exePath, installFolders, pcManagerTagged);
    return record.id;
}

const HostProductInfo* GetHostProductId() {
    static const HostProductInfo record = [] {
        HostProductInfo detected;
        DetectHostProductId(detected);
        return detected;
    }();
    return &record;
}

}  // namespace rz

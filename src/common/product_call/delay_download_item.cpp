#include "common/product_call/delay_download_item.h"

#include "common/ini/ini_wrap_ex.h"
#include "common/ini/profile_ini.h"
#include "common/module_path.h"
#include "common/system_info.h"
#include "common/text.h"
#include "common/text_util.h"
#include "common/win.h"

namespace rz {

std::vector<std::wstring> SplitModuleList(std::wstring_view text) {
    std::vector<std::wstring> entries;
    SplitString(text, L',', entries);
    std::erase_if(entries, [](const std::wstring& entry) { return entry.empty(); });
    return entries;
}

void KDelayDownloadItem::Load(std::wstring_view key, const std::wstring& moduleFolder) {
    *this = {};
    productKey = key;
    installFolder = moduleFolder;

    KIniWrapEx file;
    if (!file.LoadFile((moduleFolder + kDelayDownloaderFile).c_str(), ini::kIniUtf8)) return;
    index = file.GetString(key, L"index", L"");
    subindex = file.GetString(key, L"subindex", L"");
    mainexe = file.GetString(key, L"mainexe", L"");
    skin = file.GetString(key, L"skin", L"");
    modules = SplitModuleList(file.GetString(key, L"modules", L""));
    hasIndex = !index.empty();
    ApplyChannelInstallPath(moduleFolder);
}

void KDelayDownloadItem::ApplyChannelInstallPath(const std::wstring& moduleFolder) {
    KProfileIni channels;
    if (!channels.SetPath((moduleFolder + kTrovilChannelFile).c_str(), false)) return;
    const int64_t count = channels.GetInt64(L"common", L"ChannelCount", 0);
    for (int64_t i = 0; i < count; ++i) {
        const std::wstring section = Format(L"Channel%d", static_cast<int>(i));
        std::wstring name;
        channels.GetString(name, section.c_str(), L"IndexName");
        if (!EqualsNoCase(name, index)) continue;
        // Only the first channel of the index counts.
        if (channels.GetInt64(section.c_str(), L"UseSelfDefineInstallPath", 0) == 0) return;
        std::wstring raw;
        channels.GetString(raw, section.c_str(), L"SelfDefineInstallPath");
        wchar_t expanded[MAX_PATH] = {};
        const DWORD length = ::ExpandEnvironmentStringsW(raw.c_str(), expanded, MAX_PATH);
        if (length == 0 || length > MAX_PATH || expanded[0] == L'\0') return;
        if (!CreateDirectoryTree(expanded)) return;
        const DWORD attributes = ::GetFileAttributesW(expanded);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
        // The executable's path is appended to the folder, so it must end in a separator.
        installFolder = expanded;
        AddPathSeparator(installFolder);
        return;
    }
}

}  // namespace rz

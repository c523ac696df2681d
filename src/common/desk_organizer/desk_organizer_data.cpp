#include "common/desk_organizer/desk_organizer_data.h"

#include "common/desk_organizer/desk_organizer.h"
#include "common/module_path.h"
#include "common/reg_key.h"
#include "common/text.h"
#include "common/win.h"

#include <cstdlib>

namespace rz {

namespace {

constexpr wchar_t kDeskHostWindowPrefix[] = L"deskhostwnd_{1FC1C8D9-B066-4628-95B0-AFBD1E645669}";

bool FolderExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring CommonAppDataFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
    return folder;
}

std::wstring FirstArrangeValueName() { return Format(L"key_%s_%s", L"pimvale", L"first_arrange_time"); }

}  // namespace

std::wstring DeskHostWindowName(std::wstring_view userName) {
    const std::wstring name(userName);
    return Format(L"%s_%s", kDeskHostWindowPrefix, FormatUInt(HashStringTimes33(name.c_str())).c_str());
}

std::wstring DeskKeyNameFor(const wchar_t* productKeyName, int hostKind) {
    if (productKeyName && *productKeyName) return productKeyName;
    return hostKind == kDeskHostSecondEdition || hostKind == kDeskHostOrganiser ? L"pimvale2" : L"pimvale";
}

std::wstring DeskDataFolder(std::wstring_view commonAppData, std::wstring_view userName) {
    const std::wstring data = std::wstring(commonAppData) + L"\\pimvale\\data";
    return Format(L"%s\\desk\\%s", data.c_str(), std::wstring(userName).c_str());
}

std::wstring EarlierDeskDataFolder(std::wstring_view commonAppData, std::wstring_view userName) {
    return Format(L"%s\\halvora\\pimvale\\data\\desk\\%s", std::wstring(commonAppData).c_str(),
                  std::wstring(userName).c_str());
}

bool EnsureDeskDataFolder(const std::wstring& folder, const std::wstring& earlier) {
    if (!FolderExists(folder) && FolderExists(earlier)) {
        // The shell wants both lists ended by a second NUL.
        std::wstring from = earlier + L'\0';
        std::wstring to = folder + L'\0';
        SHFILEOPSTRUCTW operation = {};
        operation.wFunc = FO_MOVE;
        operation.pFrom = from.c_str();
        operation.pTo = to.c_str();
        operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
        ::SHFileOperationW(&operation);
    }
    return FolderExists(folder) || CreateDirectoryTree(folder);
}

DeskOrganizerData::DeskOrganizerData(const wchar_t* productKeyName) {
    const std::wstring user = GetUserNameOrDefault();
    m_windowName = DeskHostWindowName(user);

    const std::wstring common = CommonAppDataFolder();
    if (!common.empty()) EnsureDeskDataFolder(DeskDataFolder(common, user), EarlierDeskDataFolder(common, user));

    m_keyPath = Format(L"SOFTWARE\\%s", DeskKeyNameFor(productKeyName, DeskOrganizer::GetHostKind()).c_str());
    KRegKey key;
    key.Open(HKEY_CURRENT_USER, m_keyPath.c_str(), false);
}

int64_t DeskOrganizerData::GetFirstArrangeTime() const {
    std::wstring text = Format(L"%I64d", static_cast<long long>(0));
    KRegKey key;
    std::wstring value;
    if (key.OpenExisting(HKEY_CURRENT_USER, m_keyPath.c_str(), KEY_READ) &&
        key.QueryString(FirstArrangeValueName().c_str(), value)) {
        text = value.substr(0, 260);
    }
    return _wtoi64(text.c_str());
}

}  // namespace rz

#include "common/desk_organizer/desk_organizer.h"

#include "common/installed_software.h"
#include "common/module_path.h"
#include "common/os_version.h"
#include "common/product_paths.h"
#include "common/system_info.h"
#include "common/text.h"
#include "common/text_util.h"
#include "common/win.h"

#include <cwchar>

namespace rz {

namespace {

constexpr wchar_t kOrganiserKey[] = L"software\\oqta\\pimvale";
constexpr wchar_t kOrganiserUninstallEntry[] = L"pimvale";
constexpr int kOrganiserTryNoFirst = 3003;
constexpr unsigned kOrganiserTryNoSpan = 97;

// The organiser's install folder with a trailing separator; empty when not registered.
std::wstring OrganiserFolder() {
    std::wstring folder;
    if (!ReadProductRegValue(kOrganiserKey, folder, L"ProgramPath")) return {};
    AddPathSeparator(folder);
    return folder;
}

}  // namespace

bool IsOrganiserTryNo(int tryNo) {
    return static_cast<unsigned>(tryNo) - static_cast<unsigned>(kOrganiserTryNoFirst) <= kOrganiserTryNoSpan;
}

int HostKindFor(std::wstring_view moduleFolder, int tryNo) {
    if (moduleFolder.find(L"orlinth") != std::wstring_view::npos) return kDeskHostSecondEdition;
    if (moduleFolder.find(L"pimvale") == std::wstring_view::npos) return kDeskHostNone;
    return IsOrganiserTryNo(tryNo) ? kDeskHostOrganiserInRange : kDeskHostOrganiser;
}

int ReadTrovilTryNo(const std::wstring& folder) {
    const std::wstring file = folder + L"ressrc\\chs\\trovil.svr";
    return static_cast<int>(::GetPrivateProfileIntW(L"Common", L"TryNo", 0, file.c_str()));
}

namespace DeskOrganizer {

const int& GetHostKind() {
    static const int kind = [] {
        const std::wstring folder = GetModuleDir(GetCurrentModule());
        const bool organiser =
            folder.find(L"orlinth") == std::wstring::npos && folder.find(L"pimvale") != std::wstring::npos;
        return HostKindFor(folder, organiser ? ReadTrovilTryNo(folder) : 0);
    }();
    return kind;
}

std::wstring GetExePath() {
    const std::wstring folder = OrganiserFolder();
    if (folder.empty()) return {};
    if (GetSystemBitness() == 2 && FileExists(folder + L"pimvale64.exe")) return folder + L"pimvale64.exe";
    return folder + L"pimvale.exe";
}

int GetTryNo() {
    const std::wstring folder = OrganiserFolder();
    return folder.empty() ? 0 : ReadTrovilTryNo(folder);
}

bool IsTryNoOutsideRange() { return IsProgramInstalled(kOrganiserUninstallEntry) && !IsOrganiserTryNo(GetTryNo()); }

bool IsTryNoInRange() { return IsProgramInstalled(kOrganiserUninstallEntry) && IsOrganiserTryNo(GetTryNo()); }

}  // namespace DeskOrganizer

std::wstring UserNameOrDefault(const std::wstring* name) {
    std::wstring trimmed;
    if (name) TrimText(*name, trimmed);
    return trimmed.empty() ? L"defaultuser" : trimmed;
}

std::wstring GetUserNameOrDefault() {
    wchar_t buffer[260] = {};
    DWORD size = 260;
    if (!::GetUserNameW(buffer, &size)) return UserNameOrDefault(nullptr);
    const std::wstring name = buffer;
    return UserNameOrDefault(&name);
}

uint32_t HashStringTimes33(const wchar_t* text) {
    if (!text) return 0;
    uint32_t hash = 0;
    for (size_t i = std::wcslen(text); i-- > 0;) hash = hash * 33 + static_cast<uint32_t>(text[i]);
    return hash;
}

std::wstring FormatUInt(uint32_t value) { return Format(L"%u", static_cast<unsigned>(value)); }

}  // namespace rz

#include "common/telvo/machine_report_ids.h"

#include "common/handle.h"
#include "common/win.h"

#include <cwctype>

namespace {

constexpr wchar_t kIdentityKey[] =
    L"CLSID\\{9B7A98EC-7EF9-468c-ACC8-37C793DBD7E0}\\Implemented Categories\\"
    L"{9B4EEDF7-FC98-4fa0-8440-9D1BC57B5F2F}";
constexpr size_t kUidLength = 32;
constexpr DWORD kLongestText = 260;

bool ReadDword(HKEY key, const wchar_t* name, DWORD& value) {
    DWORD type = 0, size = sizeof(value), read = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(read))
        return false;
    value = read;
    return true;
}

bool ReadText(HKEY key, const wchar_t* name, std::wstring& text) {
    wchar_t buffer[kLongestText + 1] = {};
    DWORD type = 0, size = kLongestText * sizeof(wchar_t);
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    text.assign(buffer, std::min<size_t>(size / sizeof(wchar_t), kLongestText));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return true;
}

}  // namespace

bool ReadMachineReportIds(MachineReportIds& ids) {
    rz::UniqueKey key;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, kIdentityKey, 0, KEY_READ | KEY_WOW64_32KEY, key.put()) != ERROR_SUCCESS)
        return false;
    if (std::wstring uid; ReadText(key.get(), L"uid", uid)) ids.uid = uid.size() == kUidLength ? uid : L"";
    if (DWORD time = 0; ReadDword(key.get(), L"time", time)) ids.time = time;
    if (std::wstring desc; ReadText(key.get(), L"desc", desc) && !desc.empty()) ids.desc = desc;
    if (DWORD userType = 0; ReadDword(key.get(), L"user_type", userType)) ids.userType = userType;
    return true;
}

bool IsHexUid(const std::wstring& uid) {
    if (uid.size() != kUidLength) return false;
    for (wchar_t c : uid) {
        if (!std::iswxdigit(c) || c > 0x7F) return false;
    }
    return true;
}

void StrUpper(std::wstring& text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
}

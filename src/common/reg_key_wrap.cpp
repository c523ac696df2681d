#include "common/reg_key_wrap.h"

#include "common/text.h"

namespace rz {

HKEY ParseRegRootName(std::wstring_view text) {
    static const struct {
        std::wstring_view name;
        HKEY root;
    } kRoots[] = {
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {L"HKEY_USERS", HKEY_USERS},
        {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
        {L"HKEY_PERFORMANCE_TEXT", HKEY_PERFORMANCE_TEXT},
        {L"HKEY_PERFORMANCE_NLSTEXT", HKEY_PERFORMANCE_NLSTEXT},
        {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        {L"HKEY_DYN_DATA", HKEY_DYN_DATA},
    };
    for (const auto& entry : kRoots) {
        if (text.size() < entry.name.size() || !EqualsNoCase(text.substr(0, entry.name.size()), entry.name)) continue;
        // "HKEY_CURRENT_USER_LOCAL_SETTINGS" is not HKEY_CURRENT_USER.
        if (text.size() > entry.name.size() && text[entry.name.size()] != L'\\') continue;
        return entry.root;
    }
    return nullptr;
}

KRegKeyWrap::KRegKeyWrap(std::wstring_view fullPath)
    : m_root(ParseRegRootName(fullPath)), m_access(KEY_READ | KEY_WOW64_32KEY) {
    const size_t slash = fullPath.find(L'\\');
    if (slash != std::wstring_view::npos && slash + 1 < fullPath.size()) m_subPath = fullPath.substr(slash + 1);
}

KRegKeyWrap::KRegKeyWrap(HKEY root, std::wstring subPath, REGSAM access)
    : m_root(root), m_subPath(std::move(subPath)), m_access(access) {}

bool KRegKeyWrap::Open(REGSAM extraAccess) {
    m_key.reset();
    if (!m_root) return false;
    return ::RegOpenKeyExW(m_root, m_subPath.c_str(), 0, m_access | extraAccess, m_key.put()) == ERROR_SUCCESS &&
           m_key.valid();
}

}  // namespace rz

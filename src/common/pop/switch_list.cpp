#include "common/pop/switch_list.h"

#include "common/module_path.h"
#include "common/text.h"

bool KSwitchList::Load(const std::wstring& path) {
    const std::wstring file =
        path.empty() ? rz::GetModuleDir(rz::GetCurrentModule()) + L"ressrc\\chs\\kswitchlist.ini" : path;
    if (!rz::FileExists(file)) return false;
    return m_ini.LoadFile(file.c_str(), rz::ini::kIniUtf8);
}

std::wstring KSwitchList::GetString(const wchar_t* section, const wchar_t* key) const {
    if (!section || !key) return {};
    return m_ini.GetString(section, key, L"");
}

bool KSwitchList::HasValue(const wchar_t* section, const wchar_t* key, int number) const {
    return GetString(section, key).find(rz::Format(L"%d", number)) != std::wstring::npos;
}

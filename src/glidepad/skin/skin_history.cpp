#include "glidepad/skin/skin_history.h"

#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/text.h"

#include <algorithm>

namespace {

constexpr wchar_t kSection[] = L"history2";

}  // namespace

void KSkinHistory::Load(const std::wstring& path) {
    m_path = path;
    m_names.clear();
    KIniFile ini;
    if (!ini.LoadFile(path.c_str(), rz::ini::kIniAnsi)) return;
    for (int i = 0;; ++i) {
        const std::wstring name = ini.GetString(kSection, rz::Format(L"item%d", i));
        if (name.empty()) break;
        if (std::find(m_names.begin(), m_names.end(), name) == m_names.end()) m_names.push_back(name);
    }
}

void KSkinHistory::Add(const std::wstring& name) {
    const auto found = std::find(m_names.begin(), m_names.end(), name);
    if (found != m_names.end()) m_names.erase(found);
    m_names.insert(m_names.begin(), name);
    Save();
}

std::wstring KSkinHistory::GetPreviousSkin() const { return m_names.size() >= 3 ? m_names[1] : std::wstring(); }

void KSkinHistory::Save() const {
    if (m_path.empty()) return;
    KIniFile ini;
    ini.LoadFile(m_path.c_str(), rz::ini::kIniAnsi);
    for (size_t i = 0; i < m_names.size(); ++i) ini.SetString(kSection, rz::Format(L"item%d", int(i)), m_names[i]);
    ini.SetString(kSection, rz::Format(L"item%d", int(m_names.size())), L"");
    rz::CreateDirectoryTree(rz::GetDirOfPath(m_path));
    ini.SaveFile(m_path.c_str(), rz::ini::kIniAnsi);
}

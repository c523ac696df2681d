#include "glidepad/skin/shrin_welkery.h"

#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/text.h"
#include "glidepad/skin/skin_rules.h"

#include <algorithm>

namespace {

constexpr wchar_t kDefaultLook[] = L"default";

}  // namespace

KShrinWelkery& KShrinWelkery::Instance() {
    static KShrinWelkery manager(rz::GetModuleDir(rz::GetCurrentModule()));
    return manager;
}

KShrinWelkery::KShrinWelkery(std::wstring moduleDir) : m_moduleDir(std::move(moduleDir)) {
    m_configPath = rz::Format(L"%sdata\\floatskin\\shrink_skin_config.ini", m_moduleDir.c_str());
    LoadConfig();
    m_historyPath = rz::Format(L"%sdata\\floatskin\\shrink_skin_history.ini", m_moduleDir.c_str());
    LoadHistory();
}

std::wstring KShrinWelkery::GetCurrentSkin() const {
    return m_history.empty() ? std::wstring(kDefaultLook) : m_history.front();
}

void KShrinWelkery::SetCurrentSkin(const wchar_t* id) {
    if (!id) return;
    const auto look = std::find_if(m_looks.begin(), m_looks.end(), [&](const auto& l) { return l.first == id; });
    if (look == m_looks.end()) return;
    if (look->first != kDefaultLook) {
        const std::wstring path = GetSkinFilePath(m_moduleDir, look->first);
        if (path.empty() || !rz::FileExists(path)) return;
    }
    ApplySkin(look->first);
}

void KShrinWelkery::ApplySkin(const std::wstring& id) {
    const auto found = std::find(m_history.begin(), m_history.end(), id);
    if (found != m_history.end()) m_history.erase(found);
    m_history.insert(m_history.begin(), id);
    SaveHistory();
    // "default" has no package: the shrunk page then draws its built-in look.
    (void)m_package.Open(GetSkinFilePath(m_moduleDir, id).c_str());
    ForEachObserver([&](IShrinkSkin* observer) { observer->OnShrinkSkinChanged(id.c_str()); });
}

void KShrinWelkery::LoadConfig() {
    m_looks.clear();
    KIniFile ini;
    ini.LoadFile(m_configPath.c_str(), rz::ini::kIniUtf16);
    for (int i = 0;; ++i) {
        const std::wstring key = rz::Format(L"item%d", i);
        const std::wstring id = ini.GetString(L"skin_item", key);
        if (id.empty()) break;
        m_looks.emplace_back(id, ini.GetString(L"skin_name", key));
    }
}

void KShrinWelkery::LoadHistory() {
    m_history.clear();
    KIniFile ini;
    ini.LoadFile(m_historyPath.c_str(), rz::ini::kIniUtf16);
    for (int i = 0;; ++i) {
        const std::wstring name = ini.GetString(L"history2", rz::Format(L"item%d", i));
        if (name.empty()) break;
        m_history.push_back(name);
    }
}

void KShrinWelkery::SaveHistory() {
    KIniFile ini;
    for (size_t i = 0; i < m_history.size(); ++i)
        ini.SetString(L"history2", rz::Format(L"item%d", int(i)), m_history[i]);
    rz::CreateDirectoryTree(rz::GetDirOfPath(m_historyPath));
    ini.SaveFile(m_historyPath.c_str(), rz::ini::kIniUtf16);
}

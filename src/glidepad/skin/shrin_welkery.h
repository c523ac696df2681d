// The looks of the ball while it is docked at a screen edge: the available looks of
// shrink_skin_config.ini, the chosen ones in shrink_skin_history.ini (most recent first) and the
// current look's open package, from which the shrunk page reads its scripts and pictures.
#pragma once

#include "common/skin/skin_package.h"
#include "glidepad/skin/observer_t.h"
#include "glidepad/skin/shrink_skin.h"

#include <string>
#include <utility>
#include <vector>

class KShrinWelkery : public KObserverT<IShrinkSkin> {
public:
    // The manager over this module's folder, created on first use.
    static KShrinWelkery& Instance();

    // Reads the looks and the history of moduleDir + "data\floatskin\".
    explicit KShrinWelkery(std::wstring moduleDir);
    KShrinWelkery(const KShrinWelkery&) = delete;
    KShrinWelkery& operator=(const KShrinWelkery&) = delete;

    // The first history name, or "default".
    [[nodiscard]] std::wstring GetCurrentSkin() const;
    // Makes a listed look current; a look other than "default" needs its package file.
    void SetCurrentSkin(const wchar_t* id);

    [[nodiscard]] const std::vector<std::pair<std::wstring, std::wstring>>& looks() const { return m_looks; }
    [[nodiscard]] const std::vector<std::wstring>& history() const { return m_history; }
    [[nodiscard]] KSkinPackage& package() { return m_package; }

private:
    void LoadConfig();
    void LoadHistory();
    void SaveHistory();
    void ApplySkin(const std::wstring& id);

    std::wstring m_moduleDir;
    KSkinPackage m_package;
    std::vector<std::wstring> m_history;
    std::wstring m_historyPath;
    std::vector<std::pair<std::wstring, std::wstring>> m_looks;  // (id, display name)
    std::wstring m_configPath;
};

// Every skin of the module by name, filled from the skin tables (XML 60000) at the start of the UI
// thread. A reload deletes every skin, so controls look skins up by name at each use.
#pragma once

#include "lmui/lm_skin_base.h"

#include <memory>
#include <string>
#include <unordered_map>

class TiXmlElement;

// Turns a skin tag into a new, empty skin; null for a tag no row names.
struct LmSkinFactory {
    [[nodiscard]] static std::unique_ptr<CLmSkinBase> CreateSkin(const char* tag);
};

class LmSkinTable {
public:
    static LmSkinTable& Instance();

    // The skin of that name with its image loaded; null for an unknown name.
    [[nodiscard]] CLmSkinBase* GetSkin(const std::string& name);
    BOOL Reload();
    void LoadSkins(const TiXmlElement* root);
    bool LoadSkinsFromText(const char* text);
    void RemoveAll() { m_skins.clear(); }
    [[nodiscard]] size_t Count() const { return m_skins.size(); }

private:
    LmSkinTable() : m_skins(17) {}
    std::unordered_map<std::string, std::unique_ptr<CLmSkinBase>> m_skins;
};

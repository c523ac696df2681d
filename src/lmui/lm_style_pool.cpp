#include "lmui/lm_style_pool.h"

#include "lmui/lm_res_manager.h"
#include "lmui/lm_resource_ids.h"

#include "lmui/lm_xml.h"

#include <tinyxml.h>

LmStylePool& LmStylePool::Instance() {
    static LmStylePool* const instance = new LmStylePool;
    return *instance;
}

LmStyle& LmStylePool::GetStyle(const std::string& name) {
    if (auto found = m_styles.find(name); found != m_styles.end()) return *found->second;
    auto& slot = m_styles[std::string()];
    if (!slot) slot = std::make_unique<LmStyle>();
    return *slot;
}

void LmStylePool::RemoveAll() { m_styles.clear(); }

BOOL LmStylePool::Reload() {
    m_styles.clear();
    m_styles[std::string()] = std::make_unique<LmStyle>();
    std::vector<LmResBuffer> copies;
    if (!LmResManager::Instance().LoadXmlAll(lm::kStylesXml, copies)) return FALSE;
    for (const LmResBuffer& copy : copies) LoadStylesFromText(copy.c_str());
    return TRUE;
}

bool LmStylePool::LoadStylesFromText(const char* text) {
    TiXmlDocument document;
    const TiXmlElement* root = lm::ParseXml(document, text);
    if (!root) return false;
    LoadStyles(root);
    return true;
}

void LmStylePool::LoadStyles(const TiXmlElement* root) {
    if (!root || root->ValueStr() != "style") return;
    for (const TiXmlElement* e = root->FirstChildElement("class"); e; e = e->NextSiblingElement("class")) {
        const char* name = e->Attribute("name");
        if (!name || m_styles.count(name)) continue;
        auto style = std::make_unique<LmStyle>();
        style->Load(e);
        m_styles.emplace(name, std::move(style));
    }
}

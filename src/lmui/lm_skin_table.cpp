#include "lmui/lm_skin_table.h"

#include "lmui/lm_image_skin.h"
#include "lmui/lm_jpg_skin.h"
#include "lmui/lm_normal_jpg_skin.h"
#include "lmui/lm_normal_png_skin.h"
#include "lmui/lm_png_skin.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_resource_ids.h"
#include "lmui/lm_skin_button.h"
#include "lmui/lm_skin_gradation.h"
#include "lmui/lm_skin_img_frame.h"
#include "lmui/lm_skin_img_horz_extend.h"
#include "lmui/lm_values.h"

#include "lmui/lm_xml.h"

#include <tinyxml.h>

namespace {
template <typename T>
std::unique_ptr<CLmSkinBase> Make() {
    return std::make_unique<T>();
}
// One row for each kind of skin, in the order the tags are tried.
const struct {
    const char* tag;
    std::unique_ptr<CLmSkinBase> (*make)();
} kSkinKinds[] = {
    {"imglst", &Make<CLmImageSkin>},
    {"imgframe", &Make<CLmSkinImgFrame>},
    {"button", &Make<CLmSkinButton>},
    {"imghorzex", &Make<CLmSkinImgHorzExtend>},
    {"gradation", &Make<CLmSkinGradation>},
    {"png", &Make<CLmPngSkin>},
    {"jpg", &Make<CLmJpgSkin>},
    {"skinpng", &Make<CLmNormalPngSkin>},
    {"skinjpg", &Make<CLmNormalJPGSkin>},
};
}  // namespace

std::unique_ptr<CLmSkinBase> LmSkinFactory::CreateSkin(const char* tag) {
    for (const auto& kind : kSkinKinds)
        if (lm::Equals(tag, kind.tag)) return kind.make();
    return nullptr;
}

LmSkinTable& LmSkinTable::Instance() {
    static LmSkinTable* const instance = new LmSkinTable;
    return *instance;
}

CLmSkinBase* LmSkinTable::GetSkin(const std::string& name) {
    auto found = m_skins.find(name);
    if (found == m_skins.end()) return nullptr;
    found->second->LoadImage();
    return found->second.get();
}

BOOL LmSkinTable::Reload() {
    m_skins.clear();
    std::vector<LmResBuffer> copies;
    if (!LmResManager::Instance().LoadXmlAll(lm::kSkinsXml, copies)) return FALSE;
    for (const LmResBuffer& copy : copies) LoadSkinsFromText(copy.c_str());
    return TRUE;
}

bool LmSkinTable::LoadSkinsFromText(const char* text) {
    TiXmlDocument document;
    const TiXmlElement* root = lm::ParseXml(document, text);
    if (!root) return false;
    LoadSkins(root);
    return true;
}

void LmSkinTable::LoadSkins(const TiXmlElement* root) {
    if (!root || root->ValueStr() != "skins") return;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        if (!name || m_skins.count(name)) continue;
        auto skin = LmSkinFactory::CreateSkin(e->Value());
        if (!skin) continue;
        skin->Load(e);
        m_skins.emplace(name, std::move(skin));
    }
}

#include "lmui/lm_string.h"

#include "common/text.h"
#include "lmui/lm_values.h"

#include "lmui/lm_xml.h"

#include <tinyxml.h>

LmString& LmString::Instance() {
    static LmString* const instance = new LmString;
    return *instance;
}

const wchar_t* LmString::GetString(int id) const {
    auto found = m_strings.find(id);
    return found == m_strings.end() ? nullptr : found->second.c_str();
}

BOOL LmString::LoadFromXml(const char* text) {
    TiXmlDocument document;
    const TiXmlElement* root = lm::ParseXml(document, text);
    if (!root || root->ValueStr() != "string") return FALSE;
    for (const TiXmlElement* s = root->FirstChildElement("s"); s; s = s->NextSiblingElement("s")) {
        const char* id = s->Attribute("id");
        if (!id) continue;
        m_strings.try_emplace(lm::ParseInt(id), rz::Utf8ToWide(s->GetText() ? s->GetText() : ""));
    }
    return TRUE;
}

#include "common/xml/xml_wrapper.h"

#include "common/text.h"
#include "common/whole_file.h"
#include "common/xml/xml_limits.h"

#include <string_view>
#include <vector>

namespace {

// A path's element names: split at "/" or "\", up to the first empty part.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    while (true) {
        const size_t end = path.find_first_of("/\\");
        const std::string_view part = path.substr(0, end);
        if (part.empty()) break;
        parts.emplace_back(part);
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return parts;
}

// Nests one new element for each of `parts` below `parent` and gives the innermost.
TiXmlElement* CreateChain(TiXmlNode* parent, const std::vector<std::string>& parts, size_t first) {
    TiXmlElement* element = nullptr;
    for (size_t i = first; i < parts.size(); ++i) {
        element = parent->LinkEndChild(new TiXmlElement(parts[i]))->ToElement();
        parent = element;
    }
    return element;
}

// Follows `parts` from `node` by first children of each name; creates the missing rest when asked.
TiXmlElement* Walk(TiXmlNode* node, const std::vector<std::string>& parts, size_t first, bool create) {
    for (size_t i = first; i < parts.size(); ++i) {
        TiXmlElement* child = node->FirstChildElement(parts[i]);
        if (!child) return create ? CreateChain(node, parts, i) : nullptr;
        node = child;
    }
    return node->ToElement();
}

bool HasDeclaration(const TiXmlDocument& document) {
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        if (node->ToDeclaration()) return true;
    }
    return false;
}

}  // namespace

bool KXmlWrapper::LoadFile(const wchar_t* path) {
    m_current = nullptr;
    m_document.Clear();
    m_document.ClearError();
    const auto bytes = rz::ReadWholeFile(path);
    if (!bytes || bytes->empty()) return false;
    if (!XmlWithinLimits(*bytes)) return false;
    m_document.Parse(bytes->c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (!m_document.Error()) return true;
    m_document.Clear();
    return false;
}

bool KXmlWrapper::SelectPath(const char* path, bool create) {
    if (!path || !*path) {
        m_current = m_document.RootElement();
        return m_current != nullptr;
    }
    m_current = nullptr;
    const std::vector<std::string> parts = SplitPath(path);
    if (parts.empty()) return false;
    if (TiXmlElement* root = m_document.RootElement()) {
        if (parts[0] == root->ValueStr()) m_current = Walk(root, parts, 1, create);
    } else if (create) {
        if (!HasDeclaration(m_document)) m_document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "no"));
        m_current = CreateChain(&m_document, parts, 0);
    }
    return m_current != nullptr;
}

bool KXmlWrapper::SelectChildPath(const char* path) {
    if (!path || !*path) return false;
    const std::vector<std::string> parts = SplitPath(path);
    TiXmlNode* from = m_current ? static_cast<TiXmlNode*>(m_current) : &m_document;
    m_current = parts.empty() ? nullptr : Walk(from, parts, 0, false);
    return m_current != nullptr;
}

bool KXmlWrapper::ToFirstChild(const char* name) {
    if (!m_current) return false;
    TiXmlElement* child = name && *name ? m_current->FirstChildElement(name) : m_current->FirstChildElement();
    if (!child) return false;
    m_current = child;
    return true;
}

bool KXmlWrapper::ToNextSibling(const char* name) {
    if (!m_current) return false;
    TiXmlElement* next = name && *name ? m_current->NextSiblingElement(name) : m_current->NextSiblingElement();
    if (!next) return false;
    m_current = next;
    return true;
}

bool KXmlWrapper::ToParent() {
    if (!m_current) return false;
    TiXmlNode* parent = m_current->Parent();
    if (!parent || !parent->ToElement()) return false;
    m_current = parent->ToElement();
    return true;
}

bool KXmlWrapper::AddChild(const char* name) {
    if (!m_current || !name || !*name) return false;
    m_current = m_current->LinkEndChild(new TiXmlElement(name))->ToElement();
    return true;
}

bool KXmlWrapper::GetAttribute(const char* name, std::wstring& value) const {
    value.clear();
    if (!m_current || !name) return false;
    const char* utf8 = m_current->Attribute(name);
    if (!utf8) return false;
    value = rz::Utf8ToWide(utf8);
    return true;
}

bool KXmlWrapper::GetIntAttribute(const char* name, int& value) const {
    return m_current && name && m_current->QueryIntAttribute(name, &value) == TIXML_SUCCESS;
}

bool KXmlWrapper::SetAttribute(const char* name, const char* value) {
    if (!m_current || !name || !value) return false;
    m_current->SetAttribute(name, value);
    return true;
}

bool KXmlWrapper::SetIntAttribute(const char* name, int value) {
    if (!m_current || !name) return false;
    m_current->SetAttribute(name, value);
    return true;
}

bool KXmlWrapper::GetText(std::wstring& text) const {
    text.clear();
    const char* utf8 = m_current ? m_current->GetText() : nullptr;
    if (!utf8) return false;
    text = rz::Utf8ToWide(utf8);
    return true;
}

bool KXmlWrapper::SetText(const wchar_t* text) {
    if (!m_current || !text) return false;
    const TiXmlText node(rz::WideToUtf8(text));
    if (TiXmlNode* first = m_current->FirstChild()) return m_current->ReplaceChild(first, node) != nullptr;
    return m_current->InsertEndChild(node) != nullptr;
}

/*
 * Builds a tree of places from an XML file and answers lookups in both directions: from a name
 * path to a number or pinyin name, and from a number back to its path. Load parses under the lock,
 * with ReadNode filling the tree below m_root; Walk and FindPathByNumber then search that tree,
 * and Navigate offers the lookups to callers that speak in bundles. Before a first successful Load
 * the root has no children, so the lookups have nothing to find.
 */
#include "weather/city_number.h"

#include "common/module_path.h"
#include "common/text.h"
#include "common/xml/xml_wrapper.h"

namespace {

// The pieces of a name path between "/", empty ones skipped.
std::vector<std::wstring_view> SplitPath(std::wstring_view path) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        // The min turns "not found" into the end of the text, so the last piece needs no case of
        // its own. For "a//b" the pieces are [0,1), the empty [2,2), which is skipped, and [3,4);
        // start is then 5, past the size of 4, and the loop ends. The views point into `path`,
        // which must outlive them.
        const size_t end = std::min(path.find(L'/', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::wstring Attribute(const TiXmlElement& element, const char* name) {
    const char* utf8 = element.Attribute(name);
    return utf8 ? rz::Utf8ToWide(utf8) : std::wstring();
}

void ReadNode(const TiXmlElement& element, KCityItem& node) {
    node.name = Attribute(element, "name");
    node.en = rz::LowerCase(Attribute(element, "en"));
    node.num = Attribute(element, "number");
    // Each child element becomes a node, whatever its tag. The children are held by pointer, so a
    // growing vector does not move them and their own children's `parent` stays valid.
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        auto item = std::make_unique<KCityItem>();
        item->parent = &node;
        ReadNode(*child, *item);
        node.children.push_back(std::move(item));
    }
}

std::wstring BundleText(rz::IBundle* bundle, const wchar_t* key) {
    const wchar_t* text = bundle->GetString(key, L"");
    // A std::wstring must not be built from a null pointer.
    return text ? text : L"";
}

}  // namespace

void KCityItem::SaveToBundle(rz::IBundle* bundle) const {
    if (!bundle) return;
    bundle->PutString(L"name", name.c_str());
    bundle->PutString(L"en", en.c_str());
    bundle->PutString(L"num", num.c_str());
    rz::KBundle nested;
    for (const auto& child : children) {
        // One bundle serves the children in turn; without the Clear a child would also carry the
        // list entries of the sibling before it.
        nested.Clear();
        child->SaveToBundle(&nested);
        bundle->AddListItem(L"children", &nested);
    }
}

void KCityItem::LoadFromBundle(rz::IBundle* bundle) {
    // Done before the null check: a null bundle leaves the node without children but with its old
    // texts.
    children.clear();
    if (!bundle) return;
    name = BundleText(bundle, L"name");
    en = BundleText(bundle, L"en");
    num = BundleText(bundle, L"num");
    uint32_t count = 0;
    rz::IBundle** items = bundle->GetList(L"children", &count);
    for (uint32_t i = 0; items && i < count; ++i) {
        auto child = std::make_unique<KCityItem>();
        child->parent = this;
        child->LoadFromBundle(items[i]);
        children.push_back(std::move(child));
    }
}

KCityNumber& KCityNumber::Instance() {
    static KCityNumber table;
    return table;
}

std::wstring KCityNumber::GetCitysXmlPath() {
    return rz::GetModuleDir(rz::GetCurrentModule()) + L"ressrc\\chs\\citys.xml";
}

bool KCityNumber::Load(const std::wstring& path, bool force) {
    std::lock_guard<std::mutex> hold(m_lock);
    // After a success `path` is not even looked at unless `force` is set. The children go first
    // because ReadNode appends; a forced reload would otherwise list every place twice. A failed
    // parse leaves an error in m_result, so the next call tries again.
    if (m_result != kLoaded || force) {
        m_root.children.clear();
        m_result = ParseXml(path);
    }
    return m_result == kLoaded;
}

int KCityNumber::ParseXml(const std::wstring& path) {
    // Read by its wide path: the folder's name need not fit the code page.
    KXmlWrapper xml;
    if (!xml.LoadFile(path.c_str())) {
        const int error = xml.Document().ErrorId();
        // An error id of 0 would read as kLoaded, so a failure without an id gets one.
        return error != 0 ? error : TiXmlBase::TIXML_ERROR_OPENING_FILE;
    }
    const TiXmlElement* root = xml.Document().RootElement();
    if (!root || root->ValueStr() != "root") return kNoRootElement;
    // QueryIntAttribute leaves its target alone when the attribute is missing, which would keep
    // the former file's version.
    m_ver = 0;
    root->QueryIntAttribute("ver", &m_ver);
    ReadNode(*root, m_root);
    return kLoaded;
}

const KCityItem& KCityNumber::Walk(std::wstring_view fullName) const {
    // With "A/X/B", where A has a child B but no X, the walk goes to A, stays there for X and ends
    // at B. An empty path, or one without a match, ends at the root.
    const KCityItem* node = &m_root;
    for (std::wstring_view piece : SplitPath(fullName)) {
        for (const auto& child : node->children) {
            if (child->name == piece) {
                node = child.get();
                break;
            }
        }
    }
    return *node;
}

std::wstring KCityNumber::GetCityNumber(std::wstring_view fullName) const { return Walk(fullName).num; }

std::wstring KCityNumber::GetCityEn(std::wstring_view fullName) const { return Walk(fullName).en; }

std::wstring KCityNumber::FindPathByNumber(const KCityItem& node, std::wstring_view number) {
    if (node.num == number) return node.name;
    for (const auto& child : node.children) {
        const std::wstring rest = FindPathByNumber(*child, number);
        if (rest.empty()) continue;
        // The path is put together on the way back up: "C", then "B/C", then "A/B/C"; a nameless
        // root adds nothing.
        return node.name.empty() ? rest : node.name + L"/" + rest;
    }
    return {};
}

bool KCityNumber::Navigate(rz::IBundle* in, rz::IBundle* out) {
    if (!in || !out) return false;
    const std::wstring func = BundleText(in, L"#func#");
    if (func == L"GetCityNumber") {
        out->PutString(L"CityNumber", GetCityNumber(BundleText(in, L"szCityFullName")).c_str());
    } else if (func == L"GetCityByNumber") {
        out->PutString(L"City", FindPathByNumber(m_root, BundleText(in, L"szNumber")).c_str());
    } else if (func == L"GetAllCitys") {
        rz::KBundle tree;
        m_root.SaveToBundle(&tree);
        out->PutBundle(L"City", &tree);
    } else {
        return false;
    }
    return true;
}

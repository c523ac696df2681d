/*
 * Builds a tree of elements from SVG text, keeps it searchable while scripts change it, and marks
 * what has to be drawn again. ParseSvg makes the tree, and Reset takes it over and fills the id
 * map and the list of gradients and clip paths. Both hold plain pointers into the tree, so they
 * must not outlast the nodes they name. Node's own setters touch neither index nor dirty flags;
 * AttributeChanged has to be called after them. DefinitionsFor serves gradient markup from a cache
 * that it rebuilds when m_defsDirty is set.
 */
#include "document.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace sorvane {

// The pointer leads into `attrs`, so adding or erasing an attribute can make it invalid. Null
// means absent; an attribute set to nothing gives an empty string.
const std::string* Node::Find(std::string_view name) const {
    for (const auto& [key, value] : attrs)
        if (key == name) return &value;
    return nullptr;
}

std::string Node::Get(std::string_view name, std::string_view fallback) const {
    const std::string* v = Find(name);
    return v ? *v : std::string(fallback);
}

// Reads the leading number and ignores the rest: "12px" gives 12, "px" the fallback. strtof also
// takes "nan" and "inf", so callers have to expect them.
float Node::Number(std::string_view name, float fallback) const {
    const std::string* v = Find(name);
    if (!v || v->empty()) return fallback;
    char* end = nullptr;
    const float f = std::strtof(v->c_str(), &end);
    return end == v->c_str() ? fallback : f;
}

bool Node::Set(std::string_view name, std::string_view value) {
    for (auto& [key, old] : attrs) {
        if (key == name) {
            if (old == value) return false;
            old = value;
            return true;
        }
    }
    attrs.emplace_back(name, value);
    return true;
}

bool Node::Erase(std::string_view name) {
    for (auto it = attrs.begin(); it != attrs.end(); ++it) {
        if (it->first == name) {
            attrs.erase(it);
            return true;
        }
    }
    return false;
}

bool Node::IsHidden() const {
    const std::string* v = Find("visibility");
    if (v && *v == "hidden") return true;
    const std::string* d = Find("display");
    return d && *d == "none";
}

// Presence counts, not the value: an opacity of 1 is an effect too.
bool Node::HasEffects() const { return IsGroup() && (Find("opacity") || Find("clip-path") || Find("blur")); }

namespace {

// `scripts` is one counter for the whole recursion, so ParseSvg sees the total.
std::unique_ptr<Node> Convert(const tinyxml2::XMLElement* e, size_t& scripts) {
    auto node = std::make_unique<Node>();
    node->tag = e->Name();
    if (node->tag == "script") ++scripts;
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        std::string name = a->Name();
        // Stored under one name, so that references are found by "href" in either spelling.
        if (name == "xlink:href") name = "href";
        node->attrs.emplace_back(std::move(name), a->Value());
    }
    // The direct text pieces, CDATA included, are joined. Child elements such as tspan are
    // dropped, and their text with them.
    if (node->tag == "text" || node->tag == "script") {
        for (const tinyxml2::XMLNode* c = e->FirstChild(); c; c = c->NextSibling())
            if (const tinyxml2::XMLText* t = c->ToText()) node->text += t->Value();
        return node;
    }
    for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        auto child = Convert(c, scripts);
        // The node is on the heap, so this pointer stays right when its unique_ptr moves.
        child->parent = node.get();
        node->children.push_back(std::move(child));
    }
    return node;
}

bool IsDefinition(const std::string& tag) {
    return tag == "linearGradient" || tag == "radialGradient" || tag == "clipPath";
}

}  // namespace

ParseResult ParseSvg(std::string_view text) {
    // A byte-order mark is no part of the XML.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
    if (xml.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return {nullptr, std::string("bad xml at line ") + std::to_string(xml.ErrorLineNum())};
    }
    const tinyxml2::XMLElement* root = xml.RootElement();
    if (!root || std::string_view(root->Name()) != "svg") return {nullptr, "not an svg document"};
    size_t scripts = 0;
    std::unique_ptr<Node> tree = Convert(root, scripts);
    if (scripts > kMaxDocumentScripts) return {nullptr, "too many scripts"};
    return {std::move(tree), {}};
}

void Document::Reset(std::unique_ptr<Node> root) {
    // The old tree dies here, so the index must be cleared before anything looks into it.
    // m_gradients may stay: the dirty flag forces a rebuild before its next use.
    m_root = std::move(root);
    m_ids.clear();
    m_defs.clear();
    m_defsDirty = true;
    if (!m_root) return;
    // Held within what a float counts exactly: beyond the range of int, and as NaN, the number
    // would be undefined.
    const auto pixels = [](float v) {
        constexpr float kLimit = float(1 << 24);
        // "100.7" gives 100 and infinity gives 16777216. NaN is tested first because clamp would
        // not bring it into range.
        return std::isnan(v) ? 0 : int(std::clamp(v, -kLimit, kLimit));
    };
    m_width = pixels(m_root->Number("width", 0));
    m_height = pixels(m_root->Number("height", 0));
    Index(m_root.get());
}

Node* Document::ById(std::string_view id) const {
    auto it = m_ids.find(std::string(id));
    return it == m_ids.end() ? nullptr : it->second;
}

void Document::Index(Node* node) {
    // The walk is in document order and overwrites, so of several nodes with the same id the last
    // one is found.
    if (const std::string* id = node->Find("id"); id && !id->empty()) m_ids[*id] = node;
    if (IsDefinition(node->tag)) {
        m_defs.push_back(node);
        m_defsDirty = true;
    }
    for (auto& c : node->children) Index(c.get());
}

void Document::Unindex(Node* node) {
    if (const std::string* id = node->Find("id")) {
        auto it = m_ids.find(*id);
        // Another node may have taken the id over; its entry must stay.
        if (it != m_ids.end() && it->second == node) m_ids.erase(it);
    }
    if (IsDefinition(node->tag)) {
        std::erase(m_defs, node);
        m_defsDirty = true;
    }
    for (auto& c : node->children) Unindex(c.get());
}

// Only the children move; `from` itself, with its attributes, is destroyed on return.
std::vector<Node*> Document::Adopt(Node* parent, std::unique_ptr<Node> from) {
    std::vector<Node*> scripts;
    std::function<void(Node*)> collect = [&](Node* n) {
        if (n->tag == "script") scripts.push_back(n);
        for (auto& c : n->children) collect(c.get());
    };
    for (auto& child : from->children) {
        child->parent = parent;
        Node* raw = child.get();
        parent->children.push_back(std::move(child));
        Index(raw);
        collect(raw);
    }
    MarkDirty(parent);
    return scripts;
}

void Document::MarkDirty(Node* node) {
    for (Node* n = node; n; n = n->parent) n->dirty = true;
}

void Document::AttributeChanged(Node* node, std::string_view name) {
    // The node no longer holds its old id by now, so its entries are found by pointer.
    if (name == "id") {
        // Ids are looked up by the scripts: keep the index right.
        for (auto it = m_ids.begin(); it != m_ids.end();) it = it->second == node ? m_ids.erase(it) : std::next(it);
        if (const std::string* id = node->Find("id"); id && !id->empty()) m_ids[*id] = node;
    }
    // A change to a stop climbs to its gradient. The elements that use the definition are marked
    // then, not the changed node.
    for (Node* n = node; n; n = n->parent) {
        if (IsDefinition(n->tag)) {
            // A clip path is no part of the shapes' definitions; a gradient is.
            if (n->tag != "clipPath") m_defsDirty = true;
            DefinitionChanged(n);
            return;
        }
    }
    // An opacity of a group that already has a buffer of its own only changes how it blends.
    if (name == "opacity" && node->IsGroup() && node->HasEffects() && node->parent) {
        // The node itself is not marked, only what composes it. Once its last effect has been
        // erased HasEffects is false, and the full MarkDirty below applies.
        MarkDirty(node->parent);
        return;
    }
    MarkDirty(node);
}

void Document::DefinitionChanged(Node* definition) {
    // The ids whose drawing changed: the definition's own, and those of definitions that take it
    // over by reference, for gradients that inherit their stops.
    std::vector<std::string> changed;
    if (const std::string* id = definition->Find("id"); id && !id->empty()) changed.push_back(*id);
    // The list grows while it is read, hence the index. If b refers to a and c to b, a change of a
    // gives a, b, c. An id is added once, so a circle of references ends.
    for (size_t i = 0; i < changed.size(); ++i) {
        const std::string reference = "#" + changed[i];
        for (Node* d : m_defs) {
            const std::string* id = d->Find("id");
            if (d->Get("href") == reference && id && !id->empty() &&
                std::find(changed.begin(), changed.end(), *id) == changed.end())
                changed.push_back(*id);
        }
    }
    if (changed.empty()) return;
    // Only what uses one of them draws again. A group's paint is inherited by what lies below it;
    // a clip only cuts the group's composition, so what lies below keeps its drawing.
    const bool inherited = definition->tag != "clipPath";
    std::function<void(Node*)> users = [&](Node* x) {
        for (const auto& [key, value] : x->attrs) {
            if (value.find("url(#") == std::string::npos) continue;
            for (const std::string& id : changed) {
                // The closing bracket is part of the match, so the id a does not hit a use of ab.
                if (value.find("url(#" + id + ")") != std::string::npos) {
                    std::function<void(Node*)> below = [&](Node* y) {
                        y->dirty = true;
                        for (auto& c : y->children) below(c.get());
                    };
                    // `below` marks downwards and MarkDirty upwards; a gradient needs both, a clip
                    // only the second.
                    if (inherited) below(x);
                    MarkDirty(x);
                    break;
                }
            }
        }
        for (auto& c : x->children) users(c.get());
    };
    if (m_root) users(m_root.get());
}

std::string Document::DefinitionsFor(std::string_view markup) {
    if (m_defsDirty) {
        m_gradients.clear();
        for (Node* n : m_defs) {
            const std::string* id = n->Find("id");
            if (n->tag == "clipPath" || !id || id->empty()) continue;
            // In the shape's box a gradient's "1" is its whole width, as SVG has it; the
            // rasteriser reads plain numbers as pixels, so they are handed on as percentages.
            Node copy;
            // A copy without children, so that the rewritten numbers do not get into the tree the
            // scripts see.
            copy.tag = n->tag;
            copy.attrs = n->attrs;
            if (n->Get("gradientUnits") != "userSpaceOnUse") {
                for (auto& [key, value] : copy.attrs) {
                    static const char* const kCoordinates[] = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
                    bool coordinate = false;
                    for (const char* c : kCoordinates) coordinate |= key == c;
                    char* end = nullptr;
                    const float v = std::strtof(value.c_str(), &end);
                    // "0.5" becomes "50.000000%"; "50%" is left alone, since a character follows
                    // its number.
                    if (coordinate && end != value.c_str() && *end == '\0') value = std::to_string(v * 100) + "%";
                }
            }
            Gradient& g = m_gradients[*id];
            g.markup.clear();
            WriteElement(copy, g.markup, false);
            // WriteElement ends a childless element in exactly two characters, a slash and a
            // bracket, which are taken off here. A change to that ending has to be matched.
            g.markup.pop_back();  // reopen the element written empty
            g.markup.pop_back();
            g.markup += '>';
            for (size_t i = 0; i < n->children.size() && i < kMaxGradientStops; ++i)
                WriteElement(*n->children[i], g.markup);
            g.markup += "</" + n->tag + ">";
            const std::string base = n->Get("href");
            // "#a" gives a; a bare # or a reference that does not start with one gives an empty
            // base, which ends the chain below.
            g.base = base.size() > 1 && base[0] == '#' ? base.substr(1) : std::string();
        }
        m_defsDirty = false;
    }
    std::string out = "<defs>";
    // The views point at keys of m_gradients, which the scan below does not change.
    std::vector<std::string_view> written;
    static constexpr std::string_view kUrl = "url(#";
    for (size_t at = markup.find(kUrl); at != std::string_view::npos; at = markup.find(kUrl, at + 1)) {
        const size_t start = at + kUrl.size();
        const size_t end = markup.find(')', start);
        if (end == std::string_view::npos) break;
        std::string id(markup.substr(start, end - start));
        // The gradient and, through "href", those whose stops it takes, each once.
        for (int hops = 0; !id.empty() && hops < 16; ++hops) {
            // An id that is not in the cache, such as a clip path's, or is already written ends
            // the chain.
            const auto found = m_gradients.find(id);
            if (found == m_gradients.end() ||
                std::find(written.begin(), written.end(), std::string_view(found->first)) != written.end())
                break;
            written.push_back(found->first);
            out += found->second.markup;
            id = found->second.base;
        }
    }
    out += "</defs>";
    return out;
}

Node* Document::ClipPath(std::string_view reference) const {
    // url(#name)
    const size_t hash = reference.find('#');
    const size_t close = reference.find(')');
    if (hash == std::string_view::npos || close == std::string_view::npos || close < hash) return nullptr;
    // For "url(#name)" the # is at 4 and the bracket at 9, so 4 characters from 5 on are taken.
    Node* n = ById(reference.substr(hash + 1, close - hash - 1));
    return n && n->tag == "clipPath" ? n : nullptr;
}

// The pointers lead into the tree and die with their nodes, so an entry must not be used after a
// Remove of its node.
std::vector<Node*> Document::Scripts() const {
    std::vector<Node*> out;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (n->tag == "script") out.push_back(n);
        for (auto& c : n->children) walk(c.get());
    };
    if (m_root) walk(m_root.get());
    return out;
}

// One pass over the input, so the & of an entity just written is not escaped again. The single
// quote can stay, as WriteElement puts values in double quotes.
void AppendEscaped(std::string_view text, std::string& out) {
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
}

// Appends to `out`. Only attributes and children are written, not `node.text`.
void WriteElement(const Node& node, std::string& out, bool withChildren) {
    out += '<';
    out += node.tag;
    for (const auto& [key, value] : node.attrs) {
        // An attribute such as onclick is left out; a key of just "on" is kept.
        if (key.size() > 2 && key[0] == 'o' && key[1] == 'n') continue;  // handlers are ours
        out += ' ';
        out += key;
        out += "=\"";
        AppendEscaped(value, out);
        out += '"';
    }
    if (!withChildren || node.children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const auto& c : node.children) WriteElement(*c, out);
    out += "</";
    out += node.tag;
    out += '>';
}

}  // namespace sorvane

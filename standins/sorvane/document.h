// A page's element tree: what the SVG file says, what scripts changed since, and the drawing each
// element last produced, so that only what changed is drawn again.
#pragma once

#include "raster.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvane {

struct Node {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attrs;
    std::string text;  // a <text> or <script> element's content
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;

    // Own drawing (a leaf) or own composition (a group with effects) must be made again.
    bool dirty = true;
    Sprite sprite;
    Matrix drawnWith;              // the matrix `sprite` was made for
    Rect drawnLimit;               // the box `sprite` was cut to
    unsigned long long stamp = 0;  // changes whenever `sprite` is made again or moved
    bool cut = false;              // the box took something of the drawing away
    bool hiddenLast = false;
    // A group's clip mask, the markup it was drawn from and whether it is whole or drawn only
    // over the group's content: a clip that did not move is not drawn again.
    Sprite clipMask;
    std::string clipMarkup;
    bool clipWhole = false;

    [[nodiscard]] const std::string* Find(std::string_view name) const;
    [[nodiscard]] std::string Get(std::string_view name, std::string_view fallback = {}) const;
    [[nodiscard]] float Number(std::string_view name, float fallback = 0) const;
    // True when the value changed.
    bool Set(std::string_view name, std::string_view value);
    bool Erase(std::string_view name);
    [[nodiscard]] bool IsGroup() const { return tag == "g" || tag == "svg" || tag == "a"; }
    [[nodiscard]] bool IsHidden() const;
    // A group drawn through a buffer of its own: opacity, clip or blur.
    [[nodiscard]] bool HasEffects() const;
};

// More <script> elements than a page of ours holds (three at most), few enough that running them
// all stays quick: a document with more is refused.
inline constexpr size_t kMaxDocumentScripts = 64;
// The stops of one gradient handed to the shape rasteriser, which sorts each one in as it reads it.
inline constexpr size_t kMaxGradientStops = 256;

// Parses SVG text (UTF-8) into a tree. Empty with `error` set on broken XML, a root that is not
// <svg>, or more than kMaxDocumentScripts scripts.
struct ParseResult {
    std::unique_ptr<Node> root;
    std::string error;
};
[[nodiscard]] ParseResult ParseSvg(std::string_view text);

class Document {
public:
    void Reset(std::unique_ptr<Node> root);
    [[nodiscard]] Node* Root() const { return m_root.get(); }
    [[nodiscard]] Node* ById(std::string_view id) const;
    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }

    // Moves every child of `from` below `parent` (gradients and clip paths join the page's
    // definitions); the <script> elements moved are returned in document order.
    std::vector<Node*> Adopt(Node* parent, std::unique_ptr<Node> from);
    // Removes `node` and everything below it; `gone` is called for each removed node first.
    template <typename F>
    void Remove(Node* node, F gone) {
        Visit(node, gone);
        Unindex(node);
        Node* parent = node->parent;
        if (!parent) return;
        MarkDirty(parent);
        auto& list = parent->children;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == node) {
                list.erase(it);
                break;
            }
        }
    }
    // The node changed: it and every group above it draw again.
    void MarkDirty(Node* node);
    void AttributeChanged(Node* node, std::string_view name);

    // "<defs>" markup, for the shape rasteriser, holding the gradients that `markup` names by
    // "url(#id)" and those they take their stops from.
    [[nodiscard]] std::string DefinitionsFor(std::string_view markup);
    [[nodiscard]] Node* ClipPath(std::string_view reference) const;

    // <script> elements of the loaded page, in document order.
    [[nodiscard]] std::vector<Node*> Scripts() const;

private:
    template <typename F>
    static void Visit(Node* node, F& f) {
        f(node);
        for (auto& child : node->children) Visit(child.get(), f);
    }
    void Index(Node* node);
    void Unindex(Node* node);
    // A gradient or clip path changed: every element that refers to it draws again.
    void DefinitionChanged(Node* definition);

    std::unique_ptr<Node> m_root;
    std::unordered_map<std::string, Node*> m_ids;
    std::vector<Node*> m_defs;  // gradient and clipPath elements, wherever they stand
    struct Gradient {
        std::string markup;
        std::string base;  // the id of the gradient it takes its stops from
    };
    std::unordered_map<std::string, Gradient> m_gradients;  // by id, the last of an id wins
    bool m_defsDirty = true;
    int m_width = 0;
    int m_height = 0;
};

// XML text of an element and its children as written, for the shape rasteriser.
void WriteElement(const Node& node, std::string& out, bool withChildren = true);
void AppendEscaped(std::string_view text, std::string& out);

}  // namespace sorvane

/*
 * Parses small SVG texts and checks which nodes a change marks for redrawing, which definitions
 * are handed out for a piece of markup, and where parsing stops. The redraw tests start from a
 * tree whose dirty flags are all cleared, change one attribute, report it with AttributeChanged
 * and read the flags again. The other tests look only at returned text or at the parse result.
 */
#include "document.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sorvane;

namespace {

// A wave clip that changes every frame beside a blurred shadow, and a gradient that a group
// hands down to its shape.
const char kPage[] =
    "<svg width=\"100\" height=\"100\"><defs>"
    "<clipPath id=\"waveClip\"><path id=\"waveClipPath\" d=\"M0 50 L100 50 L100 100 L0 100 Z\"/></clipPath>"
    "<linearGradient id=\"base\"><stop offset=\"0\" stop-color=\"#fff\"/></linearGradient>"
    "<linearGradient id=\"shine\" href=\"#base\" x2=\"1\"/></defs>"
    "<g id=\"shadow\" blur=\"5\"><circle id=\"disc\" cx=\"50\" cy=\"50\" r=\"40\"/></g>"
    "<g id=\"clipped\" clip-path=\"url(#waveClip)\"><text id=\"pct\" x=\"50\" y=\"60\">42</text></g>"
    "<g id=\"painted\" fill=\"url(#shine)\"><rect id=\"pill\" width=\"10\" height=\"10\"/></g>"
    "</svg>";

// Clears the flags once the document has taken the tree, so a flag found set later comes from the
// change under test and not from loading.
struct Fixture {
    Document doc;
    Fixture() {
        ParseResult parsed = ParseSvg(kPage);
        doc.Reset(std::move(parsed.root));
        Clean(doc.Root());
    }
    static void Clean(Node* n) {
        n->dirty = false;
        for (auto& c : n->children) Clean(c.get());
    }
    // The id must be in the page, since the node is used without a check.
    bool Dirty(const char* id) const { return doc.ById(id)->dirty; }
};

TEST(SorvaneDocument, ChangedDefinitionRedrawsOnlyItsUsers) {
    {
        Fixture f;
        Node* path = f.doc.ById("waveClipPath");
        path->Set("d", "M0 40 L100 40 L100 100 L0 100 Z");
        // Set alters the node alone; this call is what carries the change from the path, through
        // the clip around it, to the group that uses the clip.
        f.doc.AttributeChanged(path, "d");
        EXPECT_TRUE(f.Dirty("clipped"));
        EXPECT_FALSE(f.Dirty("pct")) << "the text under a moving clip keeps its drawing";
        EXPECT_FALSE(f.Dirty("shadow")) << "a blurred shadow beside the wave is not blurred again";
        EXPECT_FALSE(f.Dirty("disc"));
        EXPECT_FALSE(f.Dirty("pill"));
    }
    {
        // A gradient that another one takes over: the shape below the group using the second redraws.
        Fixture f;
        Node* base = f.doc.ById("base");
        base->Set("x2", "0.5");
        // The change travels from `base` to `shine` by its href, then to the group filled with
        // `shine`, and down to the rectangle that inherits the fill.
        f.doc.AttributeChanged(base, "x2");
        EXPECT_TRUE(f.Dirty("painted"));
        EXPECT_TRUE(f.Dirty("pill"));
        EXPECT_FALSE(f.Dirty("disc"));
        EXPECT_FALSE(f.Dirty("pct"));
    }
}

}  // namespace

TEST(SorvaneDocument, HandsAShapeOnlyTheGradientsItUses) {
    std::string stops;
    for (int i = 0; i < 1000; ++i) stops += "<stop offset=\"0.5\" stop-color=\"#000\"/>";
    const std::string page =
        "<svg width=\"10\" height=\"10\"><defs>"
        "<linearGradient id=\"base\"><stop offset=\"0\" stop-color=\"#fff\"/></linearGradient>"
        "<linearGradient id=\"shine\" href=\"#base\" x2=\"1\"/>"
        "<radialGradient id=\"many\">" +
        stops + "</radialGradient><linearGradient id=\"loop\" href=\"#loop\"/></defs></svg>";
    Document doc;
    doc.Reset(ParseSvg(page).root);
    const auto count = [](const std::string& text, std::string_view what) {
        size_t n = 0;
        // The search goes on one character past each hit, so the loop ends when no further match
        // is found.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const std::string shine = doc.DefinitionsFor("<rect fill=\"url(#shine)\" stroke=\"url(#shine)\"/>");
    EXPECT_EQ(count(shine, "id=\"shine\""), 1u) << "once, though named twice";
    EXPECT_EQ(count(shine, "id=\"base\""), 1u) << "with the gradient it takes its stops from";
    EXPECT_EQ(count(shine, "id=\"many\""), 0u);
    // Markup that names no gradient still gets an empty defs element.
    EXPECT_EQ(doc.DefinitionsFor("<rect fill=\"#fff\"/>"), "<defs></defs>");
    // The gradient has 1000 stops, of which only the permitted number is written out.
    EXPECT_EQ(count(doc.DefinitionsFor("<rect fill=\"url(#many)\"/>"), "<stop"), kMaxGradientStops);
    // A gradient that refers to itself must not be followed round again, so it appears once.
    EXPECT_EQ(count(doc.DefinitionsFor("<rect fill=\"url(#loop)\"/>"), "id=\"loop\""), 1u);
}

TEST(SorvaneDocument, RefusesADocumentWithTooManyScripts) {
    const auto page = [](size_t scripts) {
        std::string text = "<svg>";
        for (size_t i = 0; i < scripts; ++i) text += "<script href=\"res:///ui_kit.nut\"/>";
        return text + "</svg>";
    };
    // The limit is inclusive: exactly that many scripts parse, and one more leaves no root and an
    // error text.
    EXPECT_NE(ParseSvg(page(kMaxDocumentScripts)).root, nullptr);
    const ParseResult refused = ParseSvg(page(kMaxDocumentScripts + 1));
    EXPECT_EQ(refused.root, nullptr);
    EXPECT_EQ(refused.error, "too many scripts");
}

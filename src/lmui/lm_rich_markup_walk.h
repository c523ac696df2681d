// The one walk over rich text markup that both markup controls run at every paint: runs in the
// current font and colour, wrapped character by character inside a line box, with breaks, offsets,
// bold, italic, underline, sizes, colours, vertical groups, links and inline images. It measures,
// or measures and draws, and can record where the links went.
#pragma once

#include "lmui/lm_rich_text_graphics.h"

#include <functional>
#include <string>
#include <vector>

class TiXmlElement;

// A link as the walk placed it, in the container's coordinates.
struct LmRichLink {
    std::wstring text;
    int id = 0;
    LmRectF rect;
    // The "color" and "hover_color" attributes exactly as written; empty when absent.
    std::string colour;
    std::string hoverColour;
};

struct LmRichPen {
    double x = 0;
    double y = 0;
};

// What differs between the controls that walk markup, and the line box of this paint.
struct LmRichMarkupRules {
    // The control rectangle's left and right and its style's horizontal margin: the line box runs
    // from left + margin to right - margin.
    int left = 0;
    int right = 0;
    int margin = 0;
    int runSpacing = 0;
    // The pen's advance at a "br", and at every wrap of a run, link, image or offset.
    int breakSpacing = 0;
    int wrapSpacing = 0;
    // "s" and "g" change the size and the vertical alignment.
    bool sizesAndGroups = true;
    // "img" draws a picture file.
    bool images = false;
    // "o" reads its value as a signed 32-bit number.
    bool signedOffset = true;
    // Links keep their "color" and "hover_color".
    bool linkColours = true;
    // Runs are drawn in a box this much wider and taller than their measured size.
    float runBoxGrowth = 0;
    // Drawing objects of GDI+ (anti-aliased, centred lines) rather than GDI.
    bool gdiplus = false;
    int renderingHint = 0;
    BOOL dpiAware = FALSE;
};

class LmRichMarkupWalk {
public:
    LmRichMarkupWalk(HDC dc, const LmRichMarkupRules& rules) : m_dc(dc), m_rules(rules) {}

    // Lays out the children of `root` from `pen` in the font of `fontId`, drawing them unless
    // `measureOnly`; appends the links it places to `links` when given.
    void Walk(const TiXmlElement& root, WORD fontId, LmRichPen& pen, bool measureOnly, std::vector<LmRichLink>* links);

    // A drawing object with the device context's font and text colour, as runs and links use.
    [[nodiscard]] LmRichTextGraphicsPtr Graphics(COLORREF text = CLR_INVALID) const;

private:
    enum Align { kTop = 1, kCentre = 2, kBottom = 3 };

    void Element(const TiXmlElement& element, WORD fontId, int align, int depth);
    void Run(const std::wstring& text, WORD fontId, int align);
    void Link(const TiXmlElement& element, WORD fontId, int align);
    void Offset(const char* value);
    void Image(const char* source);
    void Wrap();
    void SelectFont(WORD fontId) const;
    // How far a centre or bottom group raises text in a font of a larger or smaller size.
    [[nodiscard]] int Raise(WORD fontId, int align) const;
    [[nodiscard]] double LineLeft() const { return double(m_rules.left) + m_rules.margin; }
    [[nodiscard]] double LineRight() const { return double(m_rules.right) - m_rules.margin; }

    HDC m_dc;
    LmRichMarkupRules m_rules;
    LmRichPen m_pen;
    bool m_measureOnly = false;
    std::vector<LmRichLink>* m_links = nullptr;
};

// How many of `count` characters a run places on this line: the most whose width fits `room`; at
// least one at the start of a line, so that a run always ends. Widths grow with the count.
[[nodiscard]] int LmRichFitCount(int count, double room, bool lineStart, const std::function<double(int)>& width);

// The pen after an offset of `offset` pixels: beyond the line's end it goes on down the following
// lines, each `lineSpacing` high; with no room on a line (a width of 0 or less) it only moves right.
[[nodiscard]] LmRichPen LmRichOffsetPen(LmRichPen pen, int64_t offset, int left, int right, int margin,
                                        int lineSpacing);

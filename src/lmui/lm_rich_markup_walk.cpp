#include "lmui/lm_rich_markup_walk.h"

#include "common/gdiplus.h"
#include "common/text.h"
#include "common/xml/xml_limits.h"
#include "lmui/lm_dpi_scale.h"
#include "lmui/lm_font_pool.h"
#include "lmui/lm_values.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Nesting deeper than any layout that the parser admits is not walked.
const int kMaxDepth = XmlLimits{}.maxDepth;
// The pen stays where coordinates of GDI and GDI+ still mean something.
constexpr double kPenLimit = 1e9;

constexpr WORD kItalic = 0x1, kUnderline = 0x2, kBold = 0x4;

bool NameIs(const TiXmlElement& element, const char* name) {
    const std::string& value = element.ValueStr();
    if (value.size() != std::strlen(name)) return false;
    for (size_t i = 0; i < value.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(value[i])) != name[i]) return false;
    return true;
}

int FontHeight(HFONT font) {
    LOGFONTW logFont{};
    return font && ::GetObjectW(font, sizeof(logFont), &logFont) ? logFont.lfHeight : 0;
}

double Clamp(double value) { return std::clamp(value, -kPenLimit, kPenLimit); }

// The text of the first text child, as links name themselves.
std::wstring FirstText(const TiXmlElement& element) {
    for (const TiXmlNode* node = element.FirstChild(); node; node = node->NextSibling())
        if (const TiXmlText* text = node->ToText()) return rz::Utf8ToWide(text->Value() ? text->Value() : "");
    return {};
}
}  // namespace

int LmRichFitCount(int count, double room, bool lineStart, const std::function<double(int)>& width) {
    const int fitting = LmRichLongestFit(count, [&](int n) { return width(n) <= room; });
    return fitting == 0 && lineStart && count > 0 ? 1 : fitting;
}

LmRichPen LmRichOffsetPen(LmRichPen pen, int64_t offset, int left, int right, int margin, int lineSpacing) {
    pen.x = Clamp(pen.x + double(offset));
    if (pen.x <= double(right) - margin) return pen;
    // The wrap width is taken from the right edge alone, as layouts have always been drawn with.
    const int64_t w = int64_t(right) - 2 * int64_t(margin);
    if (w <= 0) return pen;
    const int64_t e = int64_t(std::trunc(pen.x - right - margin));
    pen.y = Clamp(pen.y + double(lineSpacing) * double((w - 1 + e) / w));
    pen.x = Clamp(double(e % w + margin + left));
    return pen;
}

LmRichTextGraphicsPtr LmRichMarkupWalk::Graphics(COLORREF text) const {
    LmRichTextLook look;
    look.text = text;
    look.renderingHint = m_rules.renderingHint;
    look.centreLines = m_rules.gdiplus;
    if (m_rules.gdiplus) look.textMode = 0;
    return LmCreateRichTextGraphics(m_dc, look, m_rules.gdiplus);
}

void LmRichMarkupWalk::Walk(const TiXmlElement& root, WORD fontId, LmRichPen& pen, bool measureOnly,
                            std::vector<LmRichLink>* links) {
    m_pen = pen;
    m_measureOnly = measureOnly;
    m_links = links;
    Element(root, fontId, kTop, 0);
    pen = m_pen;
}

void LmRichMarkupWalk::SelectFont(WORD fontId) const {
    if (HFONT font = LmFontPool::Instance().GetFont(fontId, m_rules.dpiAware)) ::SelectObject(m_dc, font);
}

int LmRichMarkupWalk::Raise(WORD fontId, int align) const {
    if (align != kCentre && align != kBottom) return 0;
    LmFontPool& fonts = LmFontPool::Instance();
    const int now = FontHeight(static_cast<HFONT>(::GetCurrentObject(m_dc, OBJ_FONT)));
    const int plain = FontHeight(fonts.GetFont(WORD(fontId & 0xFF), m_rules.dpiAware));
    const int d = std::abs(now - plain);
    return align == kCentre ? d / 2 : d;
}

void LmRichMarkupWalk::Wrap() {
    m_pen.x = LineLeft();
    m_pen.y = Clamp(m_pen.y + m_rules.wrapSpacing);
}

void LmRichMarkupWalk::Element(const TiXmlElement& element, WORD fontId, int align, int depth) {
    if (depth > kMaxDepth) return;
    WORD font = fontId;
    bool colourChanged = false;
    COLORREF oldColour = 0;
    if (NameIs(element, "br")) {
        m_pen.x = LineLeft();
        m_pen.y = Clamp(m_pen.y + m_rules.breakSpacing);
    } else if (NameIs(element, "b")) {
        font |= kBold;
    } else if (NameIs(element, "i")) {
        font |= kItalic;
    } else if (NameIs(element, "u")) {
        font |= kUnderline;
    } else if (m_rules.sizesAndGroups && NameIs(element, "s")) {
        const char* size = element.Attribute("size");
        font |= WORD((lm::ParseHex(size ? size : "") & 0xFF) << 8);
    } else if (m_rules.sizesAndGroups && NameIs(element, "g")) {
        const char* value = element.Attribute("align");
        const std::string_view a = value ? value : "";
        if (a == "t") align = kTop;
        if (a == "c") align = kCentre;
        if (a == "b") align = kBottom;
    } else if (NameIs(element, "c")) {
        if (const char* colour = element.Attribute("color")) {
            oldColour = ::SetTextColor(m_dc, lm::ParseColor(colour));
            colourChanged = true;
        }
    } else if (NameIs(element, "o")) {
        Offset(element.Attribute("offset"));
    } else if (NameIs(element, "a")) {
        return Link(element, fontId, align);
    } else if (m_rules.images && NameIs(element, "img")) {
        Image(element.Attribute("src"));
    }
    SelectFont(font);
    for (const TiXmlNode* node = element.FirstChild(); node; node = node->NextSibling()) {
        if (const TiXmlElement* child = node->ToElement())
            Element(*child, font, align, depth + 1);
        else if (const TiXmlText* text = node->ToText())
            Run(rz::Utf8ToWide(text->Value() ? text->Value() : ""), font, align);
    }
    SelectFont(fontId);
    if (colourChanged) ::SetTextColor(m_dc, oldColour);
}

void LmRichMarkupWalk::Run(const std::wstring& text, WORD fontId, int align) {
    const wchar_t* rest = text.c_str();
    int count = int(text.size());
    while (count > 0) {
        LmRichTextGraphicsPtr graphics = Graphics();
        auto width = [&](int n) {
            LmSizeF size;
            graphics->MeasureText(rest, n, size);
            return double(size.cx);
        };
        const int n = LmRichFitCount(count, LineRight() - m_pen.x, m_pen.x <= LineLeft(), width);
        LmSizeF size;
        if (n > 0) graphics->MeasureText(rest, n, size);
        if (n > 0 && !m_measureOnly) {
            const float x = float(m_pen.x), y = float(m_pen.y - Raise(fontId, align));
            graphics->DrawText(rest, n,
                               LmRectF{x, y, x + size.cx + m_rules.runBoxGrowth, y + size.cy + m_rules.runBoxGrowth});
        }
        if (n == count) {
            m_pen.x = Clamp(m_pen.x + size.cx + m_rules.runSpacing);
            return;
        }
        rest += n;
        count -= n;
        Wrap();
    }
}

void LmRichMarkupWalk::Link(const TiXmlElement& element, WORD fontId, int align) {
    LmRichLink link;
    link.text = FirstText(element);
    LmSizeF size;
    Graphics()->MeasureText(link.text.c_str(), int(link.text.size()), size);
    if (m_pen.x + size.cx > LineRight()) Wrap();
    const float x = float(m_pen.x), y = float(m_pen.y - Raise(fontId, align));
    link.rect = LmRectF{x, y, x + size.cx, y + size.cy};
    m_pen.x = Clamp(m_pen.x + size.cx + m_rules.runSpacing);
    if (!m_links) return;
    const char* id = element.Attribute("id");
    link.id = id ? lm::ParseInt(id) : 0;
    if (m_rules.linkColours) {
        const char* colour = element.Attribute("color");
        const char* hover = element.Attribute("hover_color");
        link.colour = colour ? colour : "";
        link.hoverColour = hover ? hover : "";
    }
    m_links->push_back(std::move(link));
}

void LmRichMarkupWalk::Offset(const char* value) {
    const uint32_t raw = lm::ParseHex(value ? value : "");
    const int64_t offset = m_rules.signedOffset ? int64_t(int32_t(raw)) : int64_t(raw);
    m_pen = LmRichOffsetPen(m_pen, offset, m_rules.left, m_rules.right, m_rules.margin, m_rules.wrapSpacing);
}

void LmRichMarkupWalk::Image(const char* source) {
    if (!source || !*source) return;
    const std::wstring path = rz::CodePageToWide(source, CP_ACP);
    Gdiplus::Bitmap image(path.c_str());
    if (image.GetLastStatus() != Gdiplus::Ok) return;
    int64_t w = image.GetWidth(), h = image.GetHeight();
    const int line = m_rules.wrapSpacing;
    if (h > line) {
        w = h ? int64_t(line) * w / h : 0;
        h = line;
    }
    if (m_pen.x + double(w) > LineRight()) Wrap();
    const bool scaling = m_rules.dpiAware && LmDpiScale::Instance().IsScalingOn();
    const int drawnWidth = scaling ? LmDpiScale::Instance().ScaleLength(int(w)) : int(w);
    const int drawnHeight = scaling ? LmDpiScale::Instance().ScaleLength(int(h)) : int(h);
    if (!m_measureOnly && drawnWidth > 0 && drawnHeight > 0) {
        Gdiplus::Graphics graphics(m_dc);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQuality);
        graphics.DrawImage(&image, int(m_pen.x), int(m_pen.y), drawnWidth, drawnHeight);
    }
    m_pen.x = Clamp(m_pen.x + drawnWidth);
}

// Drawing of the element tree: shapes through NanoSVG, text through GDI, pictures through GDI+,
// each into a sprite of its own that is kept until the element or its place changes.
#include "common/text.h"
#include "page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#define NANOSVG_IMPLEMENTATION
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvg.h>
#include <nanosvgrast.h>

namespace sorvane {
namespace {

// Coordinates far beyond any screen are held there: as integers, values out of range (and NaN) are
// undefined, and sums of them overflow.
constexpr float kMaxPixel = float(1 << 24);
int Pixel(float v) { return std::isnan(v) ? 0 : int(std::clamp(v, -kMaxPixel, kMaxPixel)); }
// The blur grows its group's buffer by the radius on every side; wider ones look no different on a
// page, and are drawn at this radius.
constexpr int kMaxBlur = 128;

bool IsShape(const std::string& tag) {
    return tag == "rect" || tag == "circle" || tag == "ellipse" || tag == "line" || tag == "polyline" ||
           tag == "polygon" || tag == "path";
}

bool IsDrawable(const std::string& tag) { return IsShape(tag) || tag == "text" || tag == "image"; }

// The nearest value of a presentation attribute on the element or a group above it.
const std::string* Inherited(const Node* node, std::string_view name) {
    for (const Node* n = node; n; n = n->parent)
        if (const std::string* v = n->Find(name)) return v;
    return nullptr;
}

Rect PageRect(const XrPage* page) {
    const int w = page->frameW > 0 ? page->frameW : page->doc.Width();
    const int h = page->frameH > 0 ? page->frameH : page->doc.Height();
    return {0, 0, w, h};
}

// One rasteriser a page: pages belong to one thread, and nothing with a destructor is kept per
// thread in a DLL.
NSVGrasterizer* PageRasterizer(XrPage* page) {
    if (!page->rasterizer) page->rasterizer = nsvgCreateRasterizer();
    return static_cast<NSVGrasterizer*>(page->rasterizer);
}

void AppendNumber(float v, std::string& out) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    out += buffer;
}

void AppendMatrix(const Matrix& m, std::string& out) {
    out += " transform=\"matrix(";
    for (float v : {m.a, m.b, m.c, m.d, m.e, m.f}) {
        AppendNumber(v, out);
        out += ' ';
    }
    out += ")\"";
}

// A shape's outline data beyond this many bytes, a hundred times the longest of our pages, is drawn
// as nothing: the rasteriser keeps the edges crossing each row in a list that it sorts by swapping
// neighbours, so one shape of many thousand segments takes seconds.
constexpr size_t kMaxPathData = 16384;

// The rasteriser steps along edges in 22.10 fixed point, which shapes reaching this far from the page
// would overflow: such a fragment is drawn as nothing.
constexpr float kMaxShapeExtent = float(1 << 18);

bool WithinRasterRange(const NSVGshape& shape, float pad) {
    if (!(pad >= 0 && pad <= kMaxShapeExtent)) return false;
    for (const float b : shape.bounds)
        if (!(std::fabs(b) <= kMaxShapeExtent - pad)) return false;
    // The bounds are the curves' own, worked out by the parser, which a control point read from an
    // over-long number can escape; a curve never leaves the hull of its control points.
    for (const NSVGpath* path = shape.paths; path; path = path->next)
        for (int i = 0; i < 2 * path->npts; ++i)
            if (!(std::fabs(path->pts[i]) <= kMaxShapeExtent - pad)) return false;
    return true;
}

// Rasterises an SVG fragment into `sprite`, cut to `limit`; true when the cut took something away.
// `pad` widens the shapes' bounds for strokes.
bool RasterizeFragment(XrPage* page, std::string& svg, const Rect& limit, Sprite& sprite) {
    sprite.Clear();
    NSVGimage* image = nsvgParse(svg.data(), "px", 96.0f);
    if (!image) return false;
    Rect bounds;
    for (NSVGshape* s = image->shapes; s; s = s->next) {
        if (!(s->flags & NSVG_FLAGS_VISIBLE)) continue;
        const float pad = (s->stroke.type != NSVG_PAINT_NONE ? s->strokeWidth / 2 : 0) + 2;
        if (!WithinRasterRange(*s, pad)) {
            nsvgDelete(image);
            return false;
        }
        const Rect r{Pixel(std::floor(s->bounds[0] - pad)), Pixel(std::floor(s->bounds[1] - pad)),
                     Pixel(std::ceil(s->bounds[2] + pad)), Pixel(std::ceil(s->bounds[3] + pad))};
        bounds = bounds.Union(r);
    }
    const Rect whole = bounds;
    bounds = bounds.Intersect(limit);
    if (!bounds.Empty()) {
        sprite.Allocate(bounds);
        // The rasteriser clears what it draws into.
        std::vector<uint8_t>& rgba = page->rasterPixels;
        if (rgba.size() < sprite.px.size() * 4) rgba.resize(sprite.px.size() * 4);
        nsvgRasterize(PageRasterizer(page), image, float(-bounds.left), float(-bounds.top), 1.0f, rgba.data(), sprite.w,
                      sprite.h, sprite.w * 4);
        // NanoSVG gives straight RGBA; frames are premultiplied BGRA.
        for (size_t i = 0; i < sprite.px.size(); ++i) {
            const uint8_t* p = &rgba[i * 4];
            const unsigned a = p[3];
            if (!a) continue;
            auto pm = [a](unsigned c) { return (c * a + 127) / 255; };
            sprite.px[i] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
        }
    }
    nsvgDelete(image);
    return !whole.Empty() && (bounds.left != whole.left || bounds.top != whole.top || bounds.right != whole.right ||
                              bounds.bottom != whole.bottom);
}

// The fragment around `body`, with the gradients that it uses.
std::string Fragment(XrPage* page, const Rect& limit, const std::string& body) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    svg += std::to_string(limit.right);
    svg += "\" height=\"";
    svg += std::to_string(limit.bottom);
    svg += "\">";
    svg += page->doc.DefinitionsFor(body);
    svg += body;
    svg += "</svg>";
    return svg;
}

// A shape is rasterised only within `limit`: the page, or the box of a clip around it.
void DrawShape(XrPage* page, Node* node, const Matrix& parent, const Rect& limit) {
    static const char* const kInherited[] = {"fill",           "fill-opacity",    "fill-rule",
                                             "stroke",         "stroke-width",    "stroke-opacity",
                                             "stroke-linecap", "stroke-linejoin", "stroke-dasharray"};
    for (const char* data : {"d", "points"}) {
        if (const std::string* v = node->Find(data); v && v->size() > kMaxPathData) {
            node->sprite.Clear();
            return;
        }
    }
    std::string body = "<g";
    AppendMatrix(parent, body);
    for (const char* name : kInherited) {
        if (node->Find(name)) continue;
        if (const std::string* v = Inherited(node->parent, name)) {
            body += ' ';
            body += name;
            body += "=\"";
            AppendEscaped(*v, body);
            body += '"';
        }
    }
    body += '>';
    WriteElement(*node, body, false);
    body += "</g>";
    std::string svg = Fragment(page, PageRect(page), body);
    node->cut = RasterizeFragment(page, svg, limit, node->sprite);
}

unsigned Alpha(float opacity) { return unsigned(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255)); }

struct GdiText {
    rz::UniqueDc dc{::CreateCompatibleDC(nullptr)};
    rz::UniqueFont font;
    HGDIOBJ old = nullptr;
    TEXTMETRICW metrics{};

    GdiText(float pixels, const std::wstring& face, bool bold) {
        font.reset(::CreateFontW(-std::max(1, Pixel(std::round(pixels))), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                 DEFAULT_PITCH, face.c_str()));
        old = ::SelectObject(dc.get(), font.get());
        ::GetTextMetricsW(dc.get(), &metrics);
    }
    ~GdiText() { ::SelectObject(dc.get(), old); }
    int Width(std::wstring_view s) const {
        SIZE size{};
        ::GetTextExtentPoint32W(dc.get(), s.data(), int(s.size()), &size);
        return size.cx;
    }
};

std::wstring FontFace(const Node* node) {
    const std::string* v = Inherited(node, "font-family");
    if (!v) return L"Microsoft YaHei";
    std::string face = *v;
    // The first family of a list, without quotes.
    face = face.substr(0, face.find(','));
    std::erase(face, '\'');
    std::erase(face, '"');
    return rz::Utf8ToWide(face);
}

bool IsBold(const Node* node) {
    const std::string* v = Inherited(node, "font-weight");
    return v && (*v == "bold" || std::atoi(v->c_str()) >= 600);
}

float FontSize(const Node* node) {
    const std::string* v = Inherited(node, "font-size");
    const float size = v ? std::strtof(v->c_str(), nullptr) : 12.0f;
    return size > 0 ? size : 12.0f;
}

std::wstring TrimmedText(const std::string& text) {
    std::wstring w = rz::Utf8ToWide(text);
    const size_t first = w.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos) return {};
    const size_t last = w.find_last_not_of(L" \t\r\n");
    return w.substr(first, last - first + 1);
}

void DrawTextLeaf(XrPage* page, Node* node, const Matrix& m) {
    node->sprite.Clear();
    const std::wstring text = TrimmedText(node->text);
    if (text.empty()) return;
    const float scale = m.Scale();
    const float pixels = FontSize(node) * scale;
    GdiText gdi(pixels, FontFace(node), IsBold(node));
    const int wrap = Pixel(node->Number("width", 0) * scale);
    const std::vector<std::wstring> lines = WrapText(text, wrap, [&](std::wstring_view s) { return gdi.Width(s); });
    const float lineHeight = node->Find("line-height") ? node->Number("line-height") * scale : pixels * 1.45f;
    const std::string anchor = Inherited(node, "text-anchor") ? *Inherited(node, "text-anchor") : "start";
    const float x = node->Number("x"), y = node->Number("y");
    const int px = Pixel(std::round(m.X(x, y))), baseline = Pixel(std::round(m.Y(x, y)));
    const int top = baseline - gdi.metrics.tmAscent;

    std::vector<int> lefts;
    Rect bounds;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int w = gdi.Width(lines[i]);
        int left = px;
        if (anchor == "middle") left = px - w / 2;
        if (anchor == "end") left = px - w;
        lefts.push_back(left);
        const int lineTop = top + Pixel(std::round(float(i) * lineHeight));
        bounds = bounds.Union({left - 1, lineTop - 1, left + w + 2, lineTop + gdi.metrics.tmHeight + 1});
    }
    bounds = bounds.Intersect(PageRect(page));
    if (bounds.Empty()) return;

    // White on black gives the coverage of each pixel; the fill colour is applied with it.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bounds.right - bounds.left;
    info.bmiHeader.biHeight = -(bounds.bottom - bounds.top);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    rz::UniqueBitmap dib(::CreateDIBSection(gdi.dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib) return;
    {
        rz::SelectedObject selected(gdi.dc.get(), dib.get());
        const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
        std::memset(bits, 0, size_t(w) * size_t(h) * 4);
        ::SetBkMode(gdi.dc.get(), TRANSPARENT);
        ::SetTextColor(gdi.dc.get(), RGB(255, 255, 255));
        ::SetTextAlign(gdi.dc.get(), TA_TOP | TA_LEFT | TA_NOUPDATECP);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int lineTop = top + Pixel(std::round(float(i) * lineHeight));
            ::TextOutW(gdi.dc.get(), lefts[i] - bounds.left, lineTop - bounds.top, lines[i].c_str(),
                       int(lines[i].size()));
        }
        ::GdiFlush();
        const std::string* fill = Inherited(node, "fill");
        const Color color = fill ? ParseColor(*fill).value_or(Color{}) : Color{};
        float opacity = node->Number("opacity", 1) * node->Number("fill-opacity", 1);
        if (const std::string* fo = Inherited(node->parent, "fill-opacity"); fo && !node->Find("fill-opacity"))
            opacity *= std::strtof(fo->c_str(), nullptr);
        const unsigned alpha = Alpha(opacity);
        node->sprite.Allocate(bounds);
        const uint32_t* src = static_cast<const uint32_t*>(bits);
        for (size_t i = 0; i < node->sprite.px.size(); ++i) {
            const unsigned coverage = (src[i] >> 8) & 0xFF;
            if (!coverage) continue;
            const unsigned a = (coverage * alpha + 127) / 255;
            auto pm = [a](unsigned c) { return (c * a + 127) / 255; };
            node->sprite.px[i] = (a << 24) | (pm(color.r) << 16) | (pm(color.g) << 8) | pm(color.b);
        }
    }
}

DecodedImage* LoadPicture(XrPage* page, const std::wstring& url) {
    auto it = page->images.find(url);
    if (it != page->images.end()) return it->second.bitmap ? &it->second : nullptr;
    DecodedImage& entry = page->images[url];
    std::string bytes;
    if (!FetchResource(page, url, bytes) || bytes.empty()) {
        ReportLoadError(page, url, L"missing picture");
        return nullptr;
    }
    entry.bytes.assign(bytes.begin(), bytes.end());
    IStream* stream = ::SHCreateMemStream(entry.bytes.data(), UINT(entry.bytes.size()));
    if (stream) {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
        stream->Release();
        if (bitmap && bitmap->GetLastStatus() == Gdiplus::Ok) entry.bitmap = std::move(bitmap);
    }
    if (!entry.bitmap) {
        ReportLoadError(page, url, L"unreadable picture");
        return nullptr;
    }
    return &entry;
}

void DrawImage(XrPage* page, Node* node, const Matrix& m) {
    node->sprite.Clear();
    const std::string href = node->Get("href");
    if (href.empty()) return;
    DecodedImage* image = LoadPicture(page, rz::Utf8ToWide(href));
    if (!image) return;
    const float sw = float(image->bitmap->GetWidth()), sh = float(image->bitmap->GetHeight());
    const float x = node->Number("x"), y = node->Number("y");
    const float w = node->Number("width", sw), h = node->Number("height", sh);
    Rect bounds;
    for (auto [cx, cy] : {std::pair{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}) {
        const int ix = Pixel(std::floor(m.X(cx, cy))), iy = Pixel(std::floor(m.Y(cx, cy)));
        bounds = bounds.Union({ix - 1, iy - 1, ix + 2, iy + 2});
    }
    bounds = bounds.Intersect(PageRect(page));
    if (bounds.Empty()) return;
    node->sprite.Allocate(bounds);
    Gdiplus::Bitmap target(node->sprite.w, node->sprite.h, node->sprite.w * 4, PixelFormat32bppPARGB,
                           reinterpret_cast<BYTE*>(node->sprite.px.data()));
    Gdiplus::Graphics g(&target);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    Gdiplus::Matrix place(m.a, m.b, m.c, m.d, m.e - float(bounds.left), m.f - float(bounds.top));
    g.SetTransform(&place);
    Gdiplus::ImageAttributes attributes;
    const float opacity = std::clamp(node->Number("opacity", 1), 0.0f, 1.0f);
    Gdiplus::ColorMatrix fade = {
        {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, opacity, 0}, {0, 0, 0, 0, 1}}};
    attributes.SetColorMatrix(&fade);
    g.DrawImage(image->bitmap.get(), Gdiplus::RectF(x, y, w, h), 0, 0, sw, sh, Gdiplus::UnitPixel, &attributes);
}

void DrawLeaf(XrPage* page, Node* node, const Matrix& parent, const Rect& limit) {
    node->cut = false;
    if (IsShape(node->tag)) {
        DrawShape(page, node, parent, limit);
        return;
    }
    const Matrix m = ParseTransform(node->Get("transform")).Then(parent);
    if (node->tag == "text") DrawTextLeaf(page, node, m);
    if (node->tag == "image") DrawImage(page, node, m);
}

// The clip path's shapes, in the user space of the group that uses it, as SVG for the rasteriser.
std::string ClipFragment(XrPage* page, const Node* clip, const Matrix& m) {
    std::string body = "<g fill=\"#000\"";
    AppendMatrix(m, body);
    body += '>';
    for (const auto& c : clip->children) WriteElement(*c, body);
    body += "</g>";
    return Fragment(page, PageRect(page), body);
}

// The group's clip mask for `content`, kept in the group. A clip that moves is drawn only over the
// content; one that stood still since the last frame is drawn whole once and kept, and its box then
// also bounds the shapes below it.
const Sprite& ClipMask(XrPage* page, std::string svg, const Rect& content, Node* group) {
    const bool same = svg == group->clipMarkup;
    if (same && group->clipWhole && !group->clipMask.Empty()) return group->clipMask;
    group->clipWhole = same;
    group->clipMarkup = svg;
    // The parser writes into the text it reads.
    (void)RasterizeFragment(page, svg, same ? PageRect(page) : content.Intersect(PageRect(page)), group->clipMask);
    return group->clipMask;
}

bool Prepare(XrPage* page, Node* node, const Matrix& parent, const Rect& limit, bool& anyChange);

Rect ContentBounds(const Node* node) {
    if (node->IsHidden()) return {};
    if (!node->IsGroup()) return IsDrawable(node->tag) ? node->sprite.Bounds() : Rect{};
    if (node->HasEffects()) return node->sprite.Bounds();
    Rect r;
    for (const auto& c : node->children) r = r.Union(ContentBounds(c.get()));
    return r;
}

}  // namespace

void PrepareTree(XrPage* page, Node* node, const Matrix& parent) {
    bool any = false;
    Prepare(page, node, parent, PageRect(page), any);
}

namespace {

bool Prepare(XrPage* page, Node* node, const Matrix& parent, const Rect& limit, bool& anyChange) {
    const bool hidden = node->IsHidden();
    const bool visibilityChanged = hidden != node->hiddenLast;
    node->hiddenLast = hidden;
    if (hidden) return visibilityChanged;
    if (!node->IsGroup()) {
        if (!IsDrawable(node->tag)) return false;
        int dx = 0, dy = 0;
        const bool sameLimit = node->drawnLimit == limit;
        if (!node->dirty && sameLimit && node->drawnWith == parent) return visibilityChanged;
        // A sprite that its box did not cut follows a whole-pixel shift that keeps it inside the box.
        const auto staysInside = [&] {
            const Rect moved{node->sprite.x + dx, node->sprite.y + dy, node->sprite.x + dx + node->sprite.w,
                             node->sprite.y + dy + node->sprite.h};
            return moved.Intersect(limit) == moved;
        };
        if (!node->dirty && sameLimit && !node->cut && node->drawnWith.SameButShift(parent, dx, dy) && staysInside()) {
            node->sprite.x += dx;
            node->sprite.y += dy;
        } else {
            DrawLeaf(page, node, parent, limit);
        }
        node->stamp = ++page->stamps;
        node->drawnWith = parent;
        node->drawnLimit = limit;
        node->dirty = false;
        anyChange = true;
        return true;
    }
    const Matrix m = ParseTransform(node->Get("transform")).Then(parent);
    const Node* clip = nullptr;
    std::string clipSvg;
    Rect inner = limit;
    if (node->HasEffects()) {
        if (const std::string* ref = node->Find("clip-path")) clip = page->doc.ClipPath(*ref);
        if (clip) {
            clipSvg = ClipFragment(page, clip, m);
            // Nothing below reaches past a clip that is kept whole.
            if (clipSvg == node->clipMarkup && node->clipWhole) inner = inner.Intersect(node->clipMask.Bounds());
        }
    }
    bool changed = node->dirty || visibilityChanged;
    for (auto& c : node->children) changed |= Prepare(page, c.get(), m, inner, anyChange);
    if (node->HasEffects() && (changed || node->sprite.Empty() || (clip && clipSvg != node->clipMarkup))) {
        Rect bounds;
        for (const auto& c : node->children) bounds = bounds.Union(ContentBounds(c.get()));
        Sprite content;
        content.Allocate(bounds);
        for (auto& c : node->children) ComposeTree(page, c.get(), content, 255);
        if (const int radius = std::min(Pixel(node->Number("blur", 0) * m.Scale()), kMaxBlur); radius > 0)
            BoxBlur(content, radius);
        if (clip) MaskWith(content, ClipMask(page, clipSvg, content.Bounds(), node));
        node->sprite = std::move(content);
        node->stamp = ++page->stamps;
    }
    node->dirty = false;
    return changed;
}

}  // namespace

void ComposeTree(XrPage* page, Node* node, Sprite& target, unsigned opacity) {
    if (node->IsHidden()) return;
    if (!node->IsGroup()) {
        if (IsDrawable(node->tag)) Blend(node->sprite, target, opacity);
        return;
    }
    if (node->HasEffects()) {
        Blend(node->sprite, target, opacity * Alpha(node->Number("opacity", 1)) / 255);
        return;
    }
    for (auto& c : node->children) ComposeTree(page, c.get(), target, opacity);
}

void ListTree(const Node* node, unsigned opacity, std::vector<Drawn>& out) {
    if (node->IsHidden()) return;
    if (!node->IsGroup()) {
        if (IsDrawable(node->tag) && !node->sprite.Empty() && opacity > 0)
            out.push_back({node, node->stamp, node->sprite.Bounds(), opacity, &node->sprite});
        return;
    }
    if (node->HasEffects()) {
        const unsigned own = opacity * Alpha(node->Number("opacity", 1)) / 255;
        if (!node->sprite.Empty() && own > 0)
            out.push_back({node, node->stamp, node->sprite.Bounds(), own, &node->sprite});
        return;
    }
    for (const auto& c : node->children) ListTree(c.get(), opacity, out);
}

Rect Damage(const std::vector<Drawn>& before, const std::vector<Drawn>& after) {
    // Children are only appended or removed, so the sprites found in both lists keep their order,
    // and only an entry missing from the other list changes the picture. The lists are short.
    const auto missing = [](const std::vector<Drawn>& list, const std::vector<Drawn>& other, size_t i) {
        return !(i < other.size() && other[i] == list[i]) &&
               std::find(other.begin(), other.end(), list[i]) == other.end();
    };
    Rect damage;
    for (size_t i = 0; i < before.size(); ++i)
        if (missing(before, after, i)) damage = damage.Union(before[i].bounds);
    for (size_t i = 0; i < after.size(); ++i)
        if (missing(after, before, i)) damage = damage.Union(after[i].bounds);
    return damage;
}

Node* HitTest(Node* node, int x, int y) {
    if (node->IsHidden() || node->Get("pointer-events") == "none") return nullptr;
    if (!node->IsGroup()) return IsDrawable(node->tag) && node->sprite.AlphaAt(x, y) > 0 ? node : nullptr;
    if (node->HasEffects() && node->sprite.AlphaAt(x, y) == 0) return nullptr;
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
        if (Node* hit = HitTest(it->get(), x, y)) return hit;
    return nullptr;
}

bool MeasureText(const std::wstring& text, float size, const std::wstring& face, bool bold, int width, int& outWidth,
                 int& outHeight) {
    GdiText gdi(size, face.empty() ? L"Microsoft YaHei" : face, bold);
    const std::vector<std::wstring> lines = WrapText(text, width, [&](std::wstring_view s) { return gdi.Width(s); });
    outWidth = 0;
    for (const auto& l : lines) outWidth = std::max(outWidth, gdi.Width(l));
    outHeight = Pixel(std::round(float(lines.size() - 1) * size * 1.45f)) + gdi.metrics.tmHeight;
    return true;
}

void DeleteRasterizer(XrPage* page) {
    if (page->rasterizer) nsvgDeleteRasterizer(static_cast<NSVGrasterizer*>(page->rasterizer));
    page->rasterizer = nullptr;
}

}  // namespace sorvane

#include "raster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sorvane {

Matrix Matrix::Then(const Matrix& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b,       o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

float Matrix::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

bool Matrix::SameButShift(const Matrix& o, int& dx, int& dy) const {
    if (a != o.a || b != o.b || c != o.c || d != o.d) return false;
    const float fx = o.e - e, fy = o.f - f;
    if (fx != std::floor(fx) || fy != std::floor(fy)) return false;
    dx = static_cast<int>(fx);
    dy = static_cast<int>(fy);
    return true;
}

namespace {

void SkipSeparators(std::string_view& s) {
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) || s.front() == ',')) s.remove_prefix(1);
}

std::vector<float> Numbers(std::string_view s) {
    std::vector<float> out;
    std::string buffer(s);
    const char* p = buffer.c_str();
    while (*p) {
        while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
        if (!*p) break;
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p) break;
        out.push_back(v);
        p = end;
    }
    return out;
}

}  // namespace

Matrix ParseTransform(std::string_view text) {
    Matrix m;
    std::string_view s = text;
    constexpr float kPi = 3.14159265f;
    for (;;) {
        SkipSeparators(s);
        const size_t open = s.find('(');
        const size_t close = s.find(')');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) break;
        std::string_view name = s.substr(0, open);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
        const std::vector<float> v = Numbers(s.substr(open + 1, close - open - 1));
        s.remove_prefix(close + 1);
        Matrix t;
        if (name == "matrix" && v.size() == 6) {
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate" && !v.empty()) {
            t.e = v[0];
            t.f = v.size() > 1 ? v[1] : 0;
        } else if (name == "scale" && !v.empty()) {
            t.a = v[0];
            t.d = v.size() > 1 ? v[1] : v[0];
        } else if (name == "rotate" && !v.empty()) {
            const float r = v[0] * kPi / 180, cs = std::cos(r), sn = std::sin(r);
            const Matrix rot{cs, sn, -sn, cs, 0, 0};
            if (v.size() == 3) {
                t = Matrix{1, 0, 0, 1, -v[1], -v[2]}.Then(rot).Then(Matrix{1, 0, 0, 1, v[1], v[2]});
            } else {
                t = rot;
            }
        } else {
            continue;
        }
        // Each later transform applies first: the list reads outside in.
        m = t.Then(m);
    }
    return m;
}

std::optional<Color> ParseColor(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    auto hex = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    if (!text.empty() && text[0] == '#') {
        std::string_view h = text.substr(1);
        int d[6];
        if (h.size() != 3 && h.size() != 6) return std::nullopt;
        for (size_t i = 0; i < h.size(); ++i)
            if ((d[i] = hex(h[i])) < 0) return std::nullopt;
        if (h.size() == 3) return Color{uint8_t(d[0] * 17), uint8_t(d[1] * 17), uint8_t(d[2] * 17)};
        return Color{uint8_t(d[0] * 16 + d[1]), uint8_t(d[2] * 16 + d[3]), uint8_t(d[4] * 16 + d[5])};
    }
    if (text.substr(0, 4) == "rgb(" && text.back() == ')') {
        const std::vector<float> v = Numbers(text.substr(4, text.size() - 5));
        if (v.size() != 3) return std::nullopt;
        auto clamp = [](float x) { return uint8_t(std::clamp(x, 0.0f, 255.0f)); };
        return Color{clamp(v[0]), clamp(v[1]), clamp(v[2])};
    }
    static const struct {
        const char* name;
        Color color;
    } kNames[] = {{"black", {0, 0, 0}},      {"white", {255, 255, 255}}, {"red", {255, 0, 0}},
                  {"green", {0, 128, 0}},    {"blue", {0, 0, 255}},      {"gray", {128, 128, 128}},
                  {"grey", {128, 128, 128}}, {"orange", {255, 165, 0}},  {"yellow", {255, 255, 0}}};
    for (const auto& n : kNames)
        if (text == n.name) return n.color;
    return std::nullopt;
}

Rect Rect::Intersect(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
}

Rect Rect::Union(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

void Sprite::Allocate(const Rect& r) {
    x = r.left;
    y = r.top;
    w = std::max(0, r.right - r.left);
    h = std::max(0, r.bottom - r.top);
    px.assign(size_t(w) * size_t(h), 0);
}

uint8_t Sprite::AlphaAt(int qx, int qy) const {
    if (qx < x || qy < y || qx >= x + w || qy >= y + h) return 0;
    return uint8_t(px[size_t(qy - y) * size_t(w) + size_t(qx - x)] >> 24);
}

namespace {

inline uint32_t Scale(uint32_t p, unsigned k) {
    // Each channel times k / 255, rounded; two channels at a time.
    uint32_t rb = (p & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

}  // namespace

void Blend(const Sprite& src, Sprite& dst, unsigned opacity) { Blend(src, dst, opacity, dst.Bounds()); }

void Blend(const Sprite& src, Sprite& dst, unsigned opacity, const Rect& within) {
    if (src.Empty() || dst.Empty() || opacity == 0) return;
    const Rect r = src.Bounds().Intersect(dst.Bounds()).Intersect(within);
    if (r.Empty()) return;
    for (int yy = r.top; yy < r.bottom; ++yy) {
        const uint32_t* s = &src.px[size_t(yy - src.y) * size_t(src.w) + size_t(r.left - src.x)];
        uint32_t* d = &dst.px[size_t(yy - dst.y) * size_t(dst.w) + size_t(r.left - dst.x)];
        for (int xx = r.left; xx < r.right; ++xx, ++s, ++d) {
            uint32_t p = *s;
            if (!p) continue;
            if (opacity < 255) p = Scale(p, opacity);
            const unsigned a = p >> 24;
            *d = a == 255 ? p : p + Scale(*d, 255 - a);
        }
    }
}

void MaskWith(Sprite& dst, const Sprite& mask) {
    const Rect kept = dst.Bounds().Intersect(mask.Bounds());
    for (int yy = dst.y; yy < dst.y + dst.h; ++yy) {
        uint32_t* row = &dst.px[size_t(yy - dst.y) * size_t(dst.w)];
        if (yy < kept.top || yy >= kept.bottom || kept.Empty()) {
            std::fill(row, row + dst.w, 0u);
            continue;
        }
        std::fill(row, row + (kept.left - dst.x), 0u);
        std::fill(row + (kept.right - dst.x), row + dst.w, 0u);
        const uint32_t* m = &mask.px[size_t(yy - mask.y) * size_t(mask.w) + size_t(kept.left - mask.x)];
        for (uint32_t* p = row + (kept.left - dst.x); p < row + (kept.right - dst.x); ++p, ++m) {
            const unsigned a = *m >> 24;
            if (*p && a != 255) *p = a ? Scale(*p, a) : 0;
        }
    }
}

void BoxBlur(Sprite& s, int radius) {
    if (radius <= 0 || s.Empty()) return;
    // Three box passes approach a Gaussian; each pass spreads by a third of the radius.
    const int r = std::max(1, radius / 3);
    Sprite grown;
    grown.Allocate({s.x - radius, s.y - radius, s.x + s.w + radius, s.y + s.h + radius});
    for (int yy = 0; yy < s.h; ++yy)
        std::memcpy(&grown.px[size_t(yy + radius) * size_t(grown.w) + size_t(radius)], &s.px[size_t(yy) * size_t(s.w)],
                    size_t(s.w) * 4);
    std::vector<uint32_t> line(size_t(std::max(grown.w, grown.h)));
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < length; ++k) line[size_t(k)] = at(i, k);
            unsigned sum[4] = {0, 0, 0, 0};
            const int span = 2 * r + 1;
            auto add = [&](uint32_t p, int sign) {
                for (int ch = 0; ch < 4; ++ch) sum[ch] += unsigned(sign) * ((p >> (8 * ch)) & 0xFF);
            };
            for (int k = -r; k <= r; ++k)
                if (k >= 0 && k < length) add(line[size_t(k)], 1);
            for (int k = 0; k < length; ++k) {
                uint32_t out = 0;
                for (int ch = 0; ch < 4; ++ch) out |= (sum[ch] / unsigned(span)) << (8 * ch);
                at(i, k) = out;
                if (k + r + 1 < length) add(line[size_t(k + r + 1)], 1);
                if (k - r >= 0) add(line[size_t(k - r)], -1);
            }
        }
    };
    for (int n = 0; n < 3; ++n) {
        pass(grown.h, grown.w,
             [&](int i, int k) -> uint32_t& { return grown.px[size_t(i) * size_t(grown.w) + size_t(k)]; });
        pass(grown.w, grown.h,
             [&](int i, int k) -> uint32_t& { return grown.px[size_t(k) * size_t(grown.w) + size_t(i)]; });
    }
    s = std::move(grown);
}

namespace {

bool IsIdeographic(wchar_t ch) {
    return (ch >= 0x2E80 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7AF) || (ch >= 0xF900 && ch <= 0xFAFF) ||
           (ch >= 0xFF00 && ch <= 0xFFEF);
}

// Punctuation that must not begin a line.
bool IsClosing(wchar_t ch) {
    static const std::wstring_view kClosing = L"，。、；：？！）》」』】〉”’,.;:?!)]}%";
    return kClosing.find(ch) != std::wstring_view::npos;
}

}  // namespace

std::vector<std::wstring> WrapText(std::wstring_view text, int width,
                                   const std::function<int(std::wstring_view)>& measure) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view para = text.substr(start, end - start);
        if (!para.empty() && para.back() == L'\r') para.remove_suffix(1);
        while (width > 0 && !para.empty()) {
            // The longest prefix that fits (one character at least), found by doubling and then
            // halving, so that each line measures about twice its own length a few times rather
            // than the whole rest of the paragraph; then back to the last place a line may break.
            const auto fits = [&](size_t n) { return measure(para.substr(0, n)) <= width; };
            size_t fitting = 0, over = 0;
            for (size_t n = 1;; n *= 2) {
                const size_t probe = std::min(n, para.size());
                if (!fits(probe)) {
                    over = probe;
                    break;
                }
                fitting = probe;
                if (probe == para.size()) break;
            }
            if (fitting == para.size()) break;  // the rest is the last line
            while (over - fitting > 1) {
                const size_t middle = fitting + (over - fitting) / 2;
                (fits(middle) ? fitting : over) = middle;
            }
            const size_t fit = std::max<size_t>(fitting, 1);
            size_t cut = 0;
            for (size_t i = fit; i > 0; --i) {
                const wchar_t before = para[i - 1], after = i < para.size() ? para[i] : L' ';
                if (after == L' ' || ((IsIdeographic(before) || IsIdeographic(after)) && !IsClosing(after))) {
                    cut = i;
                    break;
                }
            }
            if (cut == 0) cut = fit;  // one word wider than the line: cut it
            std::wstring_view line = para.substr(0, cut);
            while (!line.empty() && line.back() == L' ') line.remove_suffix(1);
            lines.emplace_back(line);
            para.remove_prefix(cut);
            while (!para.empty() && para.front() == L' ') para.remove_prefix(1);
        }
        lines.emplace_back(para);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace sorvane

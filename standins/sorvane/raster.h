// Pixels: premultiplied BGRA sprites, the affine matrices that place them, and the small
// decisions of drawing (colours, transforms, wrapping) as functions of their inputs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    [[nodiscard]] Matrix Then(const Matrix& outer) const;  // this, then `outer`
    [[nodiscard]] float X(float x, float y) const { return a * x + c * y + e; }
    [[nodiscard]] float Y(float x, float y) const { return b * x + d * y + f; }
    [[nodiscard]] float Scale() const;
    bool operator==(const Matrix&) const = default;
    // Equal but for a whole-pixel shift, which a sprite can follow without being drawn again.
    [[nodiscard]] bool SameButShift(const Matrix& other, int& dx, int& dy) const;
};

// An SVG transform list ("translate(10,0) scale(2)", "matrix(...)", "rotate(a cx cy)").
[[nodiscard]] Matrix ParseTransform(std::string_view text);

// "#rgb", "#rrggbb", "rgb(r,g,b)", "none" and a few names; nothing for what it cannot read.
struct Color {
    uint8_t r = 0, g = 0, b = 0;
};
[[nodiscard]] std::optional<Color> ParseColor(std::string_view text);

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    [[nodiscard]] bool Empty() const { return right <= left || bottom <= top; }
    [[nodiscard]] Rect Intersect(const Rect& o) const;
    [[nodiscard]] Rect Union(const Rect& o) const;
    [[nodiscard]] bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;
};

struct Sprite {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint32_t> px;  // premultiplied BGRA, w * h
    [[nodiscard]] bool Empty() const { return w <= 0 || h <= 0; }
    [[nodiscard]] Rect Bounds() const { return {x, y, x + w, y + h}; }
    void Allocate(const Rect& r);
    void Clear() { *this = Sprite{}; }
    [[nodiscard]] uint8_t AlphaAt(int px, int py) const;
};

// Source-over of `src` onto `dst`, both in page pixels, with an extra opacity of 0..255; the second
// form changes only the pixels of `dst` inside `within`.
void Blend(const Sprite& src, Sprite& dst, unsigned opacity = 255);
void Blend(const Sprite& src, Sprite& dst, unsigned opacity, const Rect& within);
// Keeps of `dst` only what `mask` covers (alpha times mask alpha).
void MaskWith(Sprite& dst, const Sprite& mask);
// Approximately Gaussian blur of the given radius, in place; the sprite grows by the radius.
void BoxBlur(Sprite& s, int radius);

// Splits text into lines no wider than `width` (0: only at line feeds). Breaks at blanks, and
// between any two characters of Chinese or Japanese, never before closing punctuation.
[[nodiscard]] std::vector<std::wstring> WrapText(std::wstring_view text, int width,
                                                 const std::function<int(std::wstring_view)>& measure);

}  // namespace sorvane

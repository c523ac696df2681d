/*
 * Draws a PNG picture, or one picture of a horizontal strip, whole, tiled, sliced by margins,
 * grayed or mirrored. LoadImage borrows the bitmaps from LmPngPool, which shares them among skins,
 * so a method that turns or mirrors m_image has to undo it before it returns. The slice methods
 * blend from m_drawCache, which EnsureCache fills on first need and then reuses. DrawFrame
 * switches to GDI+ on a scaled display and prefers the DPI variant there; the part methods draw
 * from m_image directly. Before LoadImage has run, or without a picture, the drawing methods do
 * nothing.
 */
#include "lmui/lm_png_skin.h"

#include "common/gdiplus.h"
#include "lmui/lm_dpi_scale.h"
#include "lmui/lm_png_pool.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {
// The value of Gdiplus::RotateNoneFlipX.
constexpr int kMirrorLeftRight = 4;

// Image attributes that multiply the alpha by alpha / 255.
struct AlphaAttributes {
    // The fourth diagonal entry scales the alpha and the colours pass unchanged: alpha 51 gives
    // 0.2, so an opaque pixel is drawn at a fifth of its strength.
    explicit AlphaAttributes(BYTE alpha) {
        Gdiplus::ColorMatrix matrix = {
            {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, alpha / 255.0f, 0}, {0, 0, 0, 0, 1}}};
        attributes.SetColorMatrix(&matrix);
    }
    Gdiplus::ImageAttributes attributes;
};

void Blend(HDC dc, int x, int y, int w, int h, const CLmBitmap& cache, int sx, int sy, int sw, int sh, BYTE alpha) {
    // Margins wider than the target give negative sizes: a width of 8 with two margins of 5 leaves
    // -2 for the middle, and that piece is skipped.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    LmAlphaBlendBitmap(dc, x, y, w, h, cache, sx, sy, sw, sh, alpha);
}

Gdiplus::Rect ToRect(const RECT& r) { return Gdiplus::Rect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
}  // namespace

int LmStripPicture(int index, int count) {
    if (count <= 0) return index;
    // The unsigned remainder keeps the result within 0 to count - 1 for negative indexes too. With
    // four pictures, index 5 gives 1 and index -1 gives 3.
    return static_cast<int>(static_cast<uint32_t>(index) % static_cast<uint32_t>(count));
}

CLmPngSkin::CLmPngSkin() = default;
CLmPngSkin::~CLmPngSkin() = default;

BOOL CLmPngSkin::Load(const TiXmlElement* element) {
    // The base's answer is dropped, so loading a skin reports TRUE in any case.
    CLmSkinBase::Load(element);
    return TRUE;
}

HRESULT CLmPngSkin::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmSkinBase::SetAttribute(name, value, loading))) return S_OK;
    if (!name) return E_FAIL;
    // Maps each attribute name to the int field it fills. A new integer attribute needs just a row
    // here; names the base accepts never get this far.
    static const struct {
        const char* name;
        int CLmPngSkin::*field;
    } kFields[] = {
        {"src", &CLmPngSkin::m_src},
        {"subwidth", &CLmPngSkin::m_subWidth},
        {"left", &CLmPngSkin::m_left},
        {"top", &CLmPngSkin::m_top},
        {"margin_left", &CLmPngSkin::m_marginLeft},
        {"margin_right", &CLmPngSkin::m_marginRight},
        {"margin_top", &CLmPngSkin::m_marginTop},
        {"margin_bottom", &CLmPngSkin::m_marginBottom},
        {"flip", &CLmPngSkin::m_flip},
        {"fliptype", &CLmPngSkin::m_flipType},
        {"middle_tile", &CLmPngSkin::m_middleTile},
        {"wantimgwidth", &CLmPngSkin::m_wantImageWidth},
    };
    for (const auto& f : kFields)
        if (std::string_view(name) == f.name) return this->*f.field = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

bool CLmPngSkin::LoadImage() {
    // The src attribute has to be set before the first call: while m_loaded is set, the images are
    // not fetched again.
    if (m_loaded) return true;
    m_image = LmPngPool::Instance().GetImage(m_src);
    double scale = 1.0;
    m_variant = LmPngPool::Instance().GetScaledImage(m_src, scale);
    // m_variantScale belongs to m_variant and is changed just together with it.
    if (m_variant) m_variantScale = scale;
    // A missing resource still counts as loaded, as an image without pixels that draws nothing.
    m_loaded = 1;
    return true;
}

SIZE CLmPngSkin::GetSkinSize() {
    if (!m_loaded) return SIZE{0, 0};
    if (!m_image) return SIZE{m_subWidth, 0};
    // A strip reports the size of one picture: an image of 120 by 30 with a subwidth of 40 gives
    // 40 by 30.
    return SIZE{m_subWidth ? m_subWidth : LONG(m_image->GetWidth()), LONG(m_image->GetHeight())};
}

// Turns the shared bitmap in place, so each call needs a TurnBack. The flip attribute overrides
// fliptype for good by overwriting the field, which also lets TurnBack undo the right operation.
// Types outside 1 to 7 do nothing.
void CLmPngSkin::Turn() {
    if (!m_image) return;
    if (m_flip) m_flipType = kMirrorLeftRight;
    if (m_flipType > 0 && m_flipType < 8) m_image->RotateFlip(static_cast<Gdiplus::RotateFlipType>(m_flipType));
}

void CLmPngSkin::TurnBack() {
    if (!m_image || m_flipType <= 0 || m_flipType >= 8) return;
    // Turns by 90 and 270 degrees (1 and 3) undo each other. The half turn and the four mirrored
    // types are their own inverse, so they are simply applied again.
    int undo = m_flipType;
    if (undo == 1)
        undo = 3;
    else if (undo == 3)
        undo = 1;
    m_image->RotateFlip(static_cast<Gdiplus::RotateFlipType>(undo));
}

// Called in pairs around a drawing: a second mirroring restores the shared bitmap. In between,
// source rectangles count from the mirrored left edge, so in a 100 wide image columns 0 to 20 show
// what was at 80 to 100. The fliptype attribute plays no part here.
void CLmPngSkin::MirrorIfFlipped() {
    if (m_image && m_flip) m_image->RotateFlip(Gdiplus::RotateNoneFlipX);
}

// A wantimgwidth of 60 on an image 40 wide gives 1.5. In the slice methods this runs after Turn,
// so after a quarter turn the width is the original height.
double CLmPngSkin::WantedScale() const {
    if (!m_wantImageWidth || !m_image || !m_image->GetWidth()) return 1.0;
    return double(m_wantImageWidth) / m_image->GetWidth();
}

bool CLmPngSkin::EnsureCache(double scale, bool subImages) {
    // An existing cache is used as it is, whatever scale and subImages ask for. The first drawing
    // that needs it therefore settles its size and which way it is turned.
    if (m_drawCache.Exists()) return true;
    if (!m_image) return false;
    if (scale == 1.0 && !subImages) return m_drawCache.FromImage(m_image);
    return m_drawCache.FromImageScaled(m_image, subImages ? m_subWidth : 0, scale);
}

void CLmPngSkin::Draw(HDC dc, const RECT& rect, int index, BYTE alpha) {
    DrawSlices(dc, rect, index, alpha, false, false);
}

void CLmPngSkin::DrawScaled(HDC dc, const RECT& rect, int index, BOOL stretch) {
    // Just the value 1 stretches; another nonzero BOOL counts as no stretching.
    DrawSlices(dc, rect, index, 255, true, stretch == 1);
}

void CLmPngSkin::DrawSlices(HDC dc, const RECT& rect, int index, BYTE alpha, bool scaledSlot, bool stretch) {
    if (!m_loaded || !m_image) return;
    Turn();
    // The bitmap is already turned here, so a cache built now holds the turned pixels. The early
    // exit must turn it back too, or other skins on the same image would see it turned.
    if (!(scaledSlot ? EnsureCache(WantedScale(), true) : EnsureCache(1.0, false))) return TurnBack();
    const LmSliceLayout layout{m_subWidth,    m_left,      m_top,          m_marginLeft,
                               m_marginRight, m_marginTop, m_marginBottom, m_middleTile};
    LmDrawSlices(dc, rect, index, alpha, m_drawCache, layout, scaledSlot, stretch);
    TurnBack();
}

void LmDrawSlices(HDC dc, const RECT& rect, int index, BYTE alpha, const CLmBitmap& cache, const LmSliceLayout& layout,
                  bool scaledSlot, bool stretch) {
    const int W = cache.Width(), H = cache.Height();
    const int rw = rect.right - rect.left, rh = rect.bottom - rect.top;
    const int ml = layout.marginLeft, mr = layout.marginRight, mt = layout.marginTop, mb = layout.marginBottom;
    const int left = layout.left, top = layout.top;
    if (layout.subWidth) {
        const int w = layout.subWidth;
        // In a cache 120 wide with a subwidth of 40 there are three pictures, so index 4 becomes
        // picture 1 and starts at x = 40. The margins are not used for strips.
        const int x = w * LmStripPicture(index, W / w);
        if (stretch)
            Blend(dc, rect.left, rect.top, rw, rh, cache, x, 0, w, H, alpha);
        else
            Blend(dc, rect.left, rect.top, w, H, cache, x, 0, w, H, alpha);
        return;
    }
    // Without stretching the height is the smaller of target and picture, so a tall target is left
    // uncovered below the picture and a low one cuts it off.
    const int capHeight = stretch ? rh : std::min(rh, H);
    // The left slice takes precedence: the top one is drawn when margin_left is 0. The right and
    // bottom slices at the end follow the same rule.
    if (ml)
        Blend(dc, rect.left, rect.top, ml, capHeight, cache, left, top, ml, capHeight, alpha);
    else if (mt)
        Blend(dc, rect.left, rect.top, rw, mt, cache, left, top, W - left, mt, alpha);
    if (!mt && !mb) {
        const int from = rect.left + ml, to = rect.right - mr;
        if (layout.middleTile) {
            const int tile = W - ml - mr;
            // A tile narrower than one pixel would never reach the end.
            for (int x = from; tile >= 1 && capHeight >= 1 && x < to; x += tile) {
                // The last tile is cut to what is left. Filling 10 to 100 with tiles of 40 gives
                // pieces of 40, 40 and 10.
                const int part = std::min(tile, to - x);
                Blend(dc, x, rect.top, part, capHeight, cache, left + ml, top, part, capHeight, alpha);
            }
        } else {
            // In the unscaled case a target narrower than the picture crops the middle instead of
            // squeezing it. With a picture of 100 and margins of 10, a target of 60 reads 40
            // columns and draws 40, while a target of 200 stretches 80 columns to 180.
            const int sourceWidth = scaledSlot ? W - ml - mr : std::min(W, rw) - ml - mr;
            Blend(dc, from, rect.top, to - from, capHeight, cache, left + ml, top, sourceWidth, stretch ? H : capHeight,
                  alpha);
        }
    } else {
        // With a top or bottom margin the middle stretches in both directions, and the source is
        // limited to the target's size in the same way as above.
        Blend(dc, rect.left + ml, rect.top + mt, rw - ml - mr, rh - mt - mb, cache, left + ml, top + mt,
              std::min(W, rw) - mr - ml, std::min(H, rh) - mb - mt, alpha);
    }
    if (mr)
        Blend(dc, rect.right - mr, rect.top, mr, capHeight, cache, W - mr, top, mr, capHeight, alpha);
    else if (mb)
        Blend(dc, rect.left, rect.bottom - mb, rw, mb, cache, left, H - mb, W - left, mb, alpha);
}

void CLmPngSkin::DrawFrame(HDC dc, const RECT& rect, int index, BOOL dpiAware, BYTE alpha) {
    if (!m_loaded || !m_image) return;
    const double scale = dpiAware ? LmDpiScale::Instance().GetScale() : 1.0;
    // The cached path below works in unscaled pixels, so another scale goes to the GDI+ path,
    // which sizes the margins itself.
    if (scale != 1.0) return DrawFrameGdiplus(dc, rect, index, scale, alpha);
    if (!EnsureCache(1.0, true)) return;
    const CLmBitmap& cache = m_drawCache;
    const int count = m_subWidth ? std::max(1, int(m_image->GetWidth()) / m_subWidth) : 1;
    // Index -1 means the first picture here. LmStripPicture would wrap it round, to picture 3 of 4
    // for example.
    const int p = index == -1 ? 0 : LmStripPicture(index, count);
    const int Wp = cache.Width() / count, H = cache.Height();
    const int x0 = Wp * p + m_left, y0 = m_top;
    const int ml = m_marginLeft, mr = m_marginRight, mt = m_marginTop, mb = m_marginBottom;
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int rw = r - l, rh = b - t;
    // The rows between the top and bottom margins: a height of 30 with margins of 5 and no top
    // offset leaves 20 rows, stretched over the target's height less 10.
    const int edgeSourceHeight = H - y0 - mt - mb;
    if (ml) {
        if (mt) Blend(dc, l, t, ml, mt, cache, x0, y0, ml, mt, alpha);
        if (mb) Blend(dc, l, b - mb, ml, mb, cache, x0, H - mb, ml, mb, alpha);
        Blend(dc, l, t + mt, ml, rh - mt - mb, cache, x0, y0 + mt, ml, edgeSourceHeight, alpha);
    }
    if (mr) {
        // Right slices are measured back from the picture's own right edge. With pictures 30 wide,
        // picture 1 and a margin of 5, they start at 30 * 2 - 5 = 55.
        const int sx = Wp * (p + 1) - mr;
        if (mt) Blend(dc, r - mr, t, mr, mt, cache, sx, y0, mr, mt, alpha);
        if (mb) Blend(dc, r - mr, b - mb, mr, mb, cache, sx, H - mb, mr, mb, alpha);
        Blend(dc, r - mr, t + mt, mr, rh - mt - mb, cache, sx, y0 + mt, mr, edgeSourceHeight, alpha);
    }
    const int middleSourceWidth = Wp - m_left - ml - mr;
    if (mt) Blend(dc, l + ml, t, rw - ml - mr, mt, cache, x0 + ml, y0, middleSourceWidth, mt, alpha);
    if (mb) Blend(dc, l + ml, b - mb, rw - ml - mr, mb, cache, x0 + ml, H - mb, middleSourceWidth, mb, alpha);
    Blend(dc, l + ml, t + mt, rw - ml - mr, rh - mt - mb, cache, x0 + ml, y0 + mt, middleSourceWidth,
          H - m_top - mb - mt, alpha);
}

Gdiplus::Bitmap* CLmPngSkin::CutOut(Gdiplus::Bitmap* image, int x, int y, int width, int height) {
    char key[96];
    std::snprintf(key, sizeof key, "%lld_%d_%d_%d_%d", static_cast<long long>(reinterpret_cast<intptr_t>(image)), x, y,
                  width, height);
    // The lookup creates an empty slot, which stays null for an empty size; the caller checks for
    // that. The bitmap's address can serve in the key because the pool keeps its bitmaps for the
    // whole process. The skin owns the cut-outs.
    auto& slot = m_cutOuts[key];
    if (!slot && width > 0 && height > 0) {
        slot = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(slot.get());
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeBilinear);
        // Copies the alpha as it is into the fresh bitmap instead of blending.
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        graphics.DrawImage(image, Gdiplus::Rect(0, 0, width, height), x, y, width, height, Gdiplus::UnitPixel);
    }
    return slot.get();
}

void CLmPngSkin::DrawFrameGdiplus(HDC dc, const RECT& rect, int index, double scale, BYTE alpha) {
    if (alpha < 1) return;
    // Two scales are in play: source coordinates use the scale the bitmap was made for, target
    // coordinates the display's. With margin_left 5, a variant for 1.5 and a display at 1.25, 7
    // source columns are drawn 6 pixels wide.
    Gdiplus::Bitmap* source = m_variant ? m_variant : m_image;
    const double sourceScale = m_variant ? m_variantScale : 1.0;
    // Counted on the unscaled image, because subwidth is given in its pixels. An image of 120 with
    // subwidth 40 has three pictures, and in a variant 180 wide each of them is 60.
    const int count = m_subWidth ? std::max(1, int(m_image->GetWidth()) / m_subWidth) : 1;
    const int p = index == -1 ? 0 : LmStripPicture(index, count);
    const int pictureWidth = int(source->GetWidth()) / count, H = int(source->GetHeight());
    int sx = int(m_left * sourceScale), sy = int(m_top * sourceScale);
    Gdiplus::Image* picture = source;
    // Each picture of a strip is cut out first, so that its neighbours do not bleed into it.
    if (count > 1) {
        picture = CutOut(source, pictureWidth * p, 0, pictureWidth, H);
        if (!picture) return;
    }
    const int pw = pictureWidth - sx, ph = H - sy;
    const int sml = int(m_marginLeft * sourceScale), smr = int(m_marginRight * sourceScale);
    const int smt = int(m_marginTop * sourceScale), smb = int(m_marginBottom * sourceScale);
    const int dml = int(m_marginLeft * scale), dmr = int(m_marginRight * scale);
    const int dmt = int(m_marginTop * scale), dmb = int(m_marginBottom * scale);
    const int l = rect.left, t = rect.top, rw = rect.right - rect.left, rh = rect.bottom - rect.top;
    Gdiplus::Graphics graphics(dc);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    AlphaAttributes faded(alpha);
    // At full alpha no colour matrix is passed, as it would change nothing.
    Gdiplus::ImageAttributes* attributes = alpha < 255 ? &faded.attributes : nullptr;
    auto piece = [&](int x, int y, int w, int h, int px, int py, int pw2, int ph2) {
        if (w <= 0 || h <= 0 || pw2 <= 0 || ph2 <= 0) return;
        graphics.DrawImage(picture, Gdiplus::Rect(x, y, w, h), sx + px, sy + py, pw2, ph2, Gdiplus::UnitPixel,
                           attributes);
    };
    // An axis whose margins fill the target or exceed it is not sliced; the picture is stretched
    // along it as one piece. This gives nine pieces, three rows, three columns or a single one. An
    // exact fit counts as too small, since no middle would be left.
    const bool horizontalFits = dml + dmr < rw, verticalFits = dmt + dmb < rh;
    if (horizontalFits && verticalFits) {
        const int cw = rw - dml - dmr, ch = rh - dmt - dmb, scw = pw - sml - smr, sch = ph - smt - smb;
        piece(l, t, dml, dmt, 0, 0, sml, smt);
        piece(l + dml, t, cw, dmt, sml, 0, scw, smt);
        piece(l + rw - dmr, t, dmr, dmt, pw - smr, 0, smr, smt);
        piece(l, t + dmt, dml, ch, 0, smt, sml, sch);
        piece(l + dml, t + dmt, cw, ch, sml, smt, scw, sch);
        piece(l + rw - dmr, t + dmt, dmr, ch, pw - smr, smt, smr, sch);
        piece(l, t + rh - dmb, dml, dmb, 0, ph - smb, sml, smb);
        piece(l + dml, t + rh - dmb, cw, dmb, sml, ph - smb, scw, smb);
        piece(l + rw - dmr, t + rh - dmb, dmr, dmb, pw - smr, ph - smb, smr, smb);
    } else if (verticalFits) {
        piece(l, t, rw, dmt, 0, 0, pw, smt);
        piece(l, t + dmt, rw, rh - dmt - dmb, 0, smt, pw, ph - smt - smb);
        piece(l, t + rh - dmb, rw, dmb, 0, ph - smb, pw, smb);
    } else if (horizontalFits) {
        piece(l, t, dml, rh, 0, 0, sml, ph);
        piece(l + dml, t, rw - dml - dmr, rh, sml, 0, pw - sml - smr, ph);
        piece(l + rw - dmr, t, dmr, rh, pw - smr, 0, smr, ph);
    } else {
        piece(l, t, rw, rh, 0, 0, pw, ph);
    }
}

// Takes the margins from the caller and ignores the skin's own margins, left and top. The same
// widths apply to source and target, so corners keep their size while edges and middle stretch.
void CLmPngSkin::DrawFrameWithMargins(HDC dc, int index, const RECT& rect, const RECT& margins, BYTE alpha) {
    if (!m_loaded || !m_image) return;
    Turn();
    if (!EnsureCache(WantedScale(), true)) return TurnBack();
    const CLmBitmap& cache = m_drawCache;
    RECT source{0, 0, cache.Width(), cache.Height()};
    if (m_subWidth) {
        const int p = LmStripPicture(index, cache.Width() / m_subWidth);
        source = RECT{m_subWidth * p, 0, m_subWidth * p + m_subWidth, cache.Height()};
    }
    const int ml = margins.left, mt = margins.top, mr = margins.right, mb = margins.bottom;
    // Four grid lines per axis bound three cells. A target from 0 to 100 with margins 10 and 20
    // gives 0, 10, 80, 100, so the cells are 10, 70 and 20 wide. Blend skips cells without an
    // area.
    const int dx[4] = {rect.left, rect.left + ml, rect.right - mr, rect.right};
    const int dy[4] = {rect.top, rect.top + mt, rect.bottom - mb, rect.bottom};
    const int sx[4] = {source.left, source.left + ml, source.right - mr, source.right};
    const int sy[4] = {source.top, source.top + mt, source.bottom - mb, source.bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            Blend(dc, dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row], cache, sx[col], sy[row],
                  sx[col + 1] - sx[col], sy[row + 1] - sy[row], alpha);
    TurnBack();
}

void CLmPngSkin::DrawPartAlpha(HDC dc, const RECT& dest, const RECT& source, BYTE alpha) {
    if (!m_loaded || !m_image) return;
    CLmBitmap part;
    if (!part.Create(dest.right - dest.left, dest.bottom - dest.top)) return;
    // The part is drawn over the bitmap's contents, so they have to be cleared first.
    part.Clear();
    MirrorIfFlipped();
    {
        std::unique_ptr<Gdiplus::Bitmap> view(part.NewGdiplusView());
        Gdiplus::Graphics graphics(view.get());
        graphics.DrawImage(m_image, Gdiplus::Rect(0, 0, part.Width(), part.Height()), source.left, source.top,
                           source.right - source.left, source.bottom - source.top, Gdiplus::UnitPixel);
    }
    MirrorIfFlipped();
    LmAlphaBlendBitmap(dc, dest.left, dest.top, part.Width(), part.Height(), part, 0, 0, part.Width(), part.Height(),
                       alpha);
}

// Stretches the source part to the target directly, without the draw cache and with the pixels'
// own alpha alone.
void CLmPngSkin::DrawPart(HDC dc, const RECT& dest, const RECT& source) {
    if (!m_loaded || !m_image) return;
    MirrorIfFlipped();
    {
        Gdiplus::Graphics graphics(dc);
        graphics.DrawImage(m_image, ToRect(dest), source.left, source.top, source.right - source.left,
                           source.bottom - source.top, Gdiplus::UnitPixel);
    }
    MirrorIfFlipped();
}

void CLmPngSkin::DrawPartToGraphics(Gdiplus::Graphics* graphics, const RECT& dest, const RECT& source) {
    if (!m_loaded || !m_image || !graphics) return;
    MirrorIfFlipped();
    graphics->DrawImage(m_image, ToRect(dest), source.left, source.top, source.right - source.left,
                        source.bottom - source.top, Gdiplus::UnitPixel);
    MirrorIfFlipped();
}

void CLmPngSkin::DrawToGraphics(Gdiplus::Graphics* graphics, const RECT& dest, const RECT& source,
                                Gdiplus::ImageAttributes* attributes) {
    if (!m_loaded || !m_image || !graphics) return;
    // Neither flip nor fliptype is applied here; fading or recolouring is up to the attributes the
    // caller passes.
    graphics->DrawImage(m_image, ToRect(dest), source.left, source.top, source.right - source.left,
                        source.bottom - source.top, Gdiplus::UnitPixel, attributes);
}

void CLmPngSkin::DrawTiled(HDC dc, const RECT& rect, BYTE alpha) {
    if (!m_loaded || !m_image) return;
    const int w = int(m_image->GetWidth()), h = int(m_image->GetHeight());
    // A tile without width or height would never advance the loops below.
    if (w < 1 || h < 1) return;
    MirrorIfFlipped();
    {
        Gdiplus::Graphics graphics(dc);
        AlphaAttributes faded(alpha);
        // Whole tiles only: a target 100 wide takes three tiles of 30 and leaves the last 10
        // columns untouched.
        for (int y = rect.top; y + h <= rect.bottom; y += h)
            for (int x = rect.left; x + w <= rect.right; x += w)
                graphics.DrawImage(m_image, Gdiplus::Rect(x, y, w, h), 0, 0, w, h, Gdiplus::UnitPixel,
                                   &faded.attributes);
    }
    MirrorIfFlipped();
}

void CLmPngSkin::DrawGray(HDC dc, const RECT& dest, const RECT& source) {
    if (!m_loaded || !m_image) return;
    // The gray copy is built once, at the first call's target size and from its source part. Later
    // calls draw that same copy at the new corner, whatever size and source they pass.
    if (!m_grayBuilt) {
        if (!m_grayCache.Create(dest.right - dest.left, dest.bottom - dest.top)) return;
        m_grayCache.Clear();
        MirrorIfFlipped();
        {
            std::unique_ptr<Gdiplus::Bitmap> view(m_grayCache.NewGdiplusView());
            Gdiplus::Graphics graphics(view.get());
            graphics.DrawImage(m_image, Gdiplus::Rect(0, 0, m_grayCache.Width(), m_grayCache.Height()), source.left,
                               source.top, source.right - source.left, source.bottom - source.top, Gdiplus::UnitPixel);
        }
        MirrorIfFlipped();
        LmMakeGray(m_grayCache);
        // Set at the very end, so a call that could not create the bitmap leaves the next one free
        // to try again.
        m_grayBuilt = 1;
    }
    LmAlphaBlendBitmap(dc, dest.left, dest.top, m_grayCache.Width(), m_grayCache.Height(), m_grayCache, 0, 0,
                       m_grayCache.Width(), m_grayCache.Height(), 255);
}

void CLmPngSkin::DrawMirrored(HDC dc, const RECT& rect) {
    if (!m_loaded || !m_image) return;
    // Mirrors whether or not flip is set. The same call below undoes it, which the other users of
    // the shared bitmap depend on.
    m_image->RotateFlip(Gdiplus::RotateNoneFlipX);
    {
        Gdiplus::Graphics graphics(dc);
        graphics.DrawImage(m_image, ToRect(rect), 0, 0, int(m_image->GetWidth()), int(m_image->GetHeight()),
                           Gdiplus::UnitPixel);
    }
    m_image->RotateFlip(Gdiplus::RotateNoneFlipX);
}

void CLmPngSkin::DrawToPoints(HDC dc, const POINT* three, const RECT& source, BYTE alpha) {
    if (!m_loaded || !m_image || !three) return;
    MirrorIfFlipped();
    {
        Gdiplus::Graphics graphics(dc);
        AlphaAttributes faded(alpha);
        // GDI+ takes the points as the places of the source's upper-left, upper-right and
        // lower-left corners and derives the fourth, so the part can be rotated or skewed. The
        // points (0,0), (0,50) and (-50,0) draw it a quarter turn clockwise.
        const Gdiplus::Point points[3] = {{three[0].x, three[0].y}, {three[1].x, three[1].y}, {three[2].x, three[2].y}};
        graphics.DrawImage(m_image, points, 3, source.left, source.top, source.right - source.left,
                           source.bottom - source.top, Gdiplus::UnitPixel, &faded.attributes);
    }
    MirrorIfFlipped();
}

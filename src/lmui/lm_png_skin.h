// The skin of every image of the module ("png"): icon strips of equal sub-images, three-slice and
// nine-grid frames, drawn from a premultiplied copy with AlphaBlend, or by GDI+ for scaled, gray,
// tiled and transformed drawing. The image itself belongs to the PNG pool.
#pragma once

#include "lmui/lm_bitmap.h"
#include "lmui/lm_skin_base.h"

#include <map>
#include <memory>
#include <string>

namespace Gdiplus {
class Bitmap;
}

class CLmPngSkin : public CLmSkinBase {
public:
    CLmPngSkin();
    ~CLmPngSkin() override;

    const char* GetObjectClass() const override { return "png"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;

    void DrawScaled(HDC dc, const RECT& rect, int index, BOOL stretch) override;
    void Draw(HDC dc, const RECT& rect, int index, BYTE alpha) override;
    void DrawToGraphics(Gdiplus::Graphics* graphics, const RECT& dest, const RECT& source,
                        Gdiplus::ImageAttributes* attributes) override;
    void DrawPartAlpha(HDC dc, const RECT& dest, const RECT& source, BYTE alpha) override;
    void DrawPart(HDC dc, const RECT& dest, const RECT& source) override;
    void DrawTiled(HDC dc, const RECT& rect, BYTE alpha) override;
    void DrawGray(HDC dc, const RECT& dest, const RECT& source) override;
    void DrawMirrored(HDC dc, const RECT& rect) override;
    SIZE GetSkinSize() override;
    bool IsSingleImage() override { return m_subWidth == 0; }
    bool LoadImage() override;
    void DrawFrame(HDC dc, const RECT& rect, int index, BOOL dpiAware, BYTE alpha) override;
    void DrawFrameWithMargins(HDC dc, int index, const RECT& rect, const RECT& margins, BYTE alpha) override;
    void DrawPartToGraphics(Gdiplus::Graphics* graphics, const RECT& dest, const RECT& source) override;
    void DrawToPoints(HDC dc, const POINT* three, const RECT& source, BYTE alpha) override;

    [[nodiscard]] int FlipType() const { return m_flipType; }
    [[nodiscard]] Gdiplus::Bitmap* Image() const { return m_image; }

private:
    void Turn();
    void TurnBack();
    void MirrorIfFlipped();
    bool EnsureCache(double scale, bool subImages);
    void DrawSlices(HDC dc, const RECT& rect, int index, BYTE alpha, bool scaledSlot, bool stretch);
    void DrawFrameGdiplus(HDC dc, const RECT& rect, int index, double scale, BYTE alpha);
    Gdiplus::Bitmap* CutOut(Gdiplus::Bitmap* image, int x, int y, int width, int height);
    [[nodiscard]] double WantedScale() const;

    Gdiplus::Bitmap* m_image = nullptr;
    Gdiplus::Bitmap* m_variant = nullptr;
    double m_variantScale = 1.0;
    int m_src = 0;
    int m_subWidth = 0;
    int m_left = 0;
    int m_top = 0;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_marginTop = 0;
    int m_marginBottom = 0;
    int m_middleTile = 0;
    int m_flip = 0;
    int m_flipType = 0;
    CLmBitmap m_grayCache;
    int m_grayBuilt = 0;
    CLmBitmap m_drawCache;
    int m_wantImageWidth = 0;
    std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>> m_cutOuts;
};

// Where the pictures and slices of a strip or a three-slice image lie.
struct LmSliceLayout {
    int subWidth;
    int left;
    int top;
    int marginLeft;
    int marginRight;
    int marginTop;
    int marginBottom;
    int middleTile;
};

// Draws a sub-image or the slices of `cache` into `rect`, as the image skins draw at natural size;
// `scaledSlot` and `stretch` give the source widths and heights of the scaled drawing.
void LmDrawSlices(HDC dc, const RECT& rect, int index, BYTE alpha, const CLmBitmap& cache, const LmSliceLayout& layout,
                  bool scaledSlot, bool stretch);

// The picture of a strip that an index selects; the index counts as unsigned, and with no picture
// count it is kept as it is.
[[nodiscard]] int LmStripPicture(int index, int count);

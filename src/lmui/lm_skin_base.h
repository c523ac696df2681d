// A named drawing recipe that controls look up by name each time they paint. Every kind of skin has
// the same drawing operations; one that a kind does not implement draws nothing.
#pragma once

#include "lmui/lm_object.h"

namespace Gdiplus {
class Graphics;
class ImageAttributes;
}  // namespace Gdiplus

class CLmSkinBase : public CLmObject {
public:
    virtual void DrawScaled(HDC, const RECT&, int /*index*/, BOOL /*stretch*/) {}
    virtual void Draw(HDC, const RECT&, int /*index*/, BYTE /*alpha*/) {}
    virtual void DrawToGraphics(Gdiplus::Graphics*, const RECT& /*dest*/, const RECT& /*source*/,
                                Gdiplus::ImageAttributes*) {}
    virtual void DrawToParallelogram(HDC, const POINT* /*three*/, const RECT& /*source*/, BYTE /*alpha*/) {}
    virtual void DrawPartAlpha(HDC, const RECT& /*dest*/, const RECT& /*source*/, BYTE /*alpha*/) {}
    virtual void DrawPart(HDC, const RECT& /*dest*/, const RECT& /*source*/) {}
    virtual void DrawTiled(HDC, const RECT&, BYTE /*alpha*/) {}
    virtual void DrawGray(HDC, const RECT& /*dest*/, const RECT& /*source*/) {}
    virtual void DrawMirrored(HDC, const RECT&) {}
    // The size of one sub-image; a 0 side means "any".
    virtual SIZE GetSkinSize() { return SIZE{0, 0}; }
    virtual bool IsSingleImage() { return true; }
    virtual bool LoadImage() { return false; }
    virtual void DrawFrame(HDC, const RECT&, int /*index*/, BOOL /*dpiAware*/, BYTE /*alpha*/) {}
    virtual void DrawFrameWithMargins(HDC, int /*index*/, const RECT&, const RECT& /*margins*/, BYTE /*alpha*/) {}
    virtual void DrawPartToGraphics(Gdiplus::Graphics*, const RECT& /*dest*/, const RECT& /*source*/) {}
    virtual void DrawToPoints(HDC, const POINT* /*three*/, const RECT& /*source*/, BYTE /*alpha*/) {}

protected:
    int m_loaded = 0;
};

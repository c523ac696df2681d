// The bitmap strip skin ("imglst"): a pooled GDI bitmap drawn at natural size or stretched, copied,
// with a mask colour left out, or blended by its own per-pixel alpha.
#pragma once

#include "lmui/lm_image.h"
#include "lmui/lm_skin_base.h"

#include <string>

class CLmImageSkin : public CLmSkinBase {
public:
    const char* GetObjectClass() const override { return "imglst"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Draw(HDC dc, const RECT& rect, int index, BYTE alpha) override;
    SIZE GetSkinSize() override;
    bool IsSingleImage() override { return m_image.subWidth == 0; }
    bool LoadImage() override;

    [[nodiscard]] const CLmImage& Image() const { return m_image; }
    [[nodiscard]] bool IsLoaded() const { return m_loaded != 0; }

private:
    std::string m_src;
    CLmImage m_image;
    int m_stretchX = 0;
    int m_stretchY = 0;
};

#include "lmui/lm_storage_image_ex.h"

#include "lmui/lm_alpha_attributes.h"
#include "lmui/lm_values.h"

HRESULT CLmStorageImageEx::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmStorageImage::SetAttribute(name, value, loading))) return S_OK;
    if (lm::Equals(name, "alpha") && value) return m_alpha = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

// Every case draws the picture once, with the control's opacity times its own alpha.
void CLmStorageImageEx::PaintFile(HDC dc) {
    if (m_path.empty()) return;
    Gdiplus::Image image(m_path.c_str());
    if (image.GetLastStatus() != Gdiplus::Ok) return;
    const int alpha = int(EffectiveOpacity() / 255.0 * m_alpha);
    LmAlphaAttributes faded = LmAlphaAttributes::FromByte(alpha);
    DrawSource(dc, image, m_rect, PictureOf(INT(image.GetWidth()), m_subWidth, m_sub), faded.get());
}

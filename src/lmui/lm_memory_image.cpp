#include "lmui/lm_memory_image.h"

#include "lmui/lm_alpha_attributes.h"
#include "lmui/lm_values.h"

#include <cstdlib>

HRESULT CLmMemoryImage::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!lm::Equals(name, "mempointer") || !value) return E_FAIL;
    if (loading || m_loading) return S_OK;
    m_image = reinterpret_cast<Gdiplus::Image*>(static_cast<uintptr_t>(std::strtoull(value, nullptr, 10)));
    return S_OK;
}

void CLmMemoryImage::SetImage(Gdiplus::Image* image) {
    m_image = image;
    NotifyInvalidate();
}

bool CLmMemoryImage::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        if (m_image) {
            Gdiplus::Graphics graphics(reinterpret_cast<HDC>(wParam));
            LmAlphaAttributes faded = LmAlphaAttributes::FromByte(EffectiveOpacity());
            graphics.DrawImage(m_image, Gdiplus::Rect(m_rect.left, m_rect.top, Width(), Height()), 0, 0,
                               INT(m_image->GetWidth()), INT(m_image->GetHeight()), Gdiplus::UnitPixel, faded.get());
        }
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}

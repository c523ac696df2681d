#include "lmui/lm_storage_image.h"

#include "common/gdiplus.h"
#include "common/text.h"
#include "lmui/lm_values.h"

#include <cstdlib>
#include <memory>
#include <string_view>

HRESULT CLmStorageImage::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "filepath") return m_path = rz::Utf8ToWide(value), S_OK;
    if (n == "subwidth") return m_subWidth = std::atoi(value), S_OK;
    if (n == "sub") return m_sub = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

CLmStorageImage::Source CLmStorageImage::PictureOf(int imageWidth, int subWidth, int sub) {
    const int count = subWidth > 0 ? imageWidth / subWidth : 0;
    if (count < 2) return Source{0, imageWidth};
    int p = sub % count;
    if (p < 0) p += count;
    return Source{subWidth * p, subWidth};
}

void CLmStorageImage::DrawSource(HDC dc, Gdiplus::Image& image, const RECT& dest, const Source& source,
                                 Gdiplus::ImageAttributes* attributes) {
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(&image, Gdiplus::Rect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top),
                       source.x, 0, source.width, INT(image.GetHeight()), Gdiplus::UnitPixel, attributes);
}

void CLmStorageImage::PaintFile(HDC dc) {
    if (m_path.empty()) return;
    Gdiplus::Image image(m_path.c_str());
    if (image.GetLastStatus() != Gdiplus::Ok) return;
    DrawSource(dc, image, m_rect, PictureOf(INT(image.GetWidth()), m_subWidth, m_sub), nullptr);
}

bool CLmStorageImage::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        PaintFile(reinterpret_cast<HDC>(wParam));
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}

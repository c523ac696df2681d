// Pictures of a page for the gallery: with KGP_BALL_SHOTS naming a folder, a page's frame over a
// desktop colour is saved there as NAME.png; without it nothing is done. Header-only: only the
// programs that run pages see the engine's headers.
#pragma once

#include "common/gdiplus.h"
#include "common/handle.h"
#include "common/image_encoder.h"
#include "scripthost/xr_engine_api.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace rz::test {

namespace page_shot_detail {

inline constexpr uint32_t kDesktop = 0x6C8299;

}  // namespace page_shot_detail

inline bool PageShotsWanted() { return _wgetenv(L"KGP_BALL_SHOTS") != nullptr; }

inline bool SavePageShot(XrPage* page, int width, int height, const std::wstring& name) {
    const wchar_t* folder = _wgetenv(L"KGP_BALL_SHOTS");
    if (!folder || !page || width <= 0 || height <= 0) return false;
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!target) return false;
    {
        SelectedObject selected(dc.get(), target.get());
        const RECT client{0, 0, width, height};
        KXrEngineApi::Instance().XrCopyMemoryDC(page, dc.get(), &client);
    }
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    bool saved = false;
    {
        // The frame is premultiplied: it goes over the desktop colour as the compositor puts it.
        Gdiplus::Bitmap out(width, height, PixelFormat32bppARGB);
        const auto* px = static_cast<const uint32_t*>(bits);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t p = px[y * width + x];
                const unsigned a = p >> 24;
                uint32_t c = 0xFF000000u;
                for (int s : {0, 8, 16})
                    c |=
                        std::min(255u, ((p >> s) & 0xFF) + ((page_shot_detail::kDesktop >> s) & 0xFF) * (255 - a) / 255)
                        << s;
                out.SetPixel(x, y, Gdiplus::Color(c));
            }
        }
        CLSID png{};
        saved = FindPngEncoder(png) &&
                out.Save((std::wstring(folder) + L"\\" + name + L".png").c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(token);
    return saved;
}

// The alpha of the page's pixel (x, y) as drawn now; 0 outside it.
inline unsigned PageAlphaAt(XrPage* page, int width, int height, int x, int y) {
    if (!page || x < 0 || y < 0 || x >= width || y >= height) return 0;
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!target) return 0;
    SelectedObject selected(dc.get(), target.get());
    const RECT client{0, 0, width, height};
    KXrEngineApi::Instance().XrCopyMemoryDC(page, dc.get(), &client);
    return static_cast<const uint32_t*>(bits)[y * width + x] >> 24;
}

}  // namespace rz::test

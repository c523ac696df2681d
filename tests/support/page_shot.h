// With KGP_BALL_SHOTS naming a folder, a test saves the page it drew there as NAME.png, over the
// desktop's colour, for tools/gallery; without it nothing is drawn or written.
#pragma once

#include "common/gdiplus.h"
#include "common/handle.h"
#include "common/win.h"
#include "scripthost/xr_engine_api.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace rz::test {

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

inline void SavePageShot(XrPage* page, int width, int height, const wchar_t* name) {
    const wchar_t* folder = _wgetenv(L"KGP_BALL_SHOTS");
    if (!folder || !page) return;
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!target) return;
    {
        SelectedObject selected(dc.get(), target.get());
        const RECT client{0, 0, width, height};
        KXrEngineApi::Instance().XrCopyMemoryDC(page, dc.get(), &client);
    }
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return;
    {
        Gdiplus::Bitmap out(width, height, PixelFormat32bppARGB);
        const auto* px = static_cast<const uint32_t*>(bits);
        constexpr uint32_t kDesktop = 0x6C8299;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t p = px[y * width + x];
                const unsigned a = p >> 24;
                uint32_t c = 0xFF000000u;
                for (int s : {0, 8, 16})
                    c |= std::min(255u, ((p >> s) & 0xFF) + ((kDesktop >> s) & 0xFF) * (255 - a) / 255) << s;
                out.SetPixel(x, y, Gdiplus::Color(c));
            }
        UINT count = 0, size = 0;
        Gdiplus::GetImageEncodersSize(&count, &size);
        std::vector<BYTE> buffer(size);
        auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
        if (size && Gdiplus::GetImageEncoders(count, size, codecs) == Gdiplus::Ok)
            for (UINT i = 0; i < count; ++i)
                if (std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
                    out.Save((std::wstring(folder) + L"\\" + name + L".png").c_str(), &codecs[i].Clsid, nullptr);
                    break;
                }
    }
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace rz::test

// Keeps GDI+ started while it lives, caches the pictures it loads from this module's "XRRES"
// resources by name, and encodes a picture as BMP bytes for a consumer.
#pragma once

#include "common/gdiplus.h"

#include <map>
#include <memory>
#include <string>

namespace rz {

// Receives encoded bytes; copies them before it returns.
struct IImageSink {
    virtual void OnImageBytes(const void* data, size_t size) = 0;
};

// Pictures by name (compared case-sensitively), each loaded once.
class KImageCache {
public:
    KImageCache() = default;
    KImageCache(const KImageCache&) = delete;
    KImageCache& operator=(const KImageCache&) = delete;
    ~KImageCache() { Clear(); }

    // The picture, or null for a null name, a missing resource, or once after a failed operation
    // on the picture (its error is then cleared).
    Gdiplus::Image* GetOrLoad(const wchar_t* name);
    void Clear() { m_images.clear(); }
    [[nodiscard]] size_t Size() const { return m_images.size(); }

private:
    std::map<std::wstring, std::unique_ptr<Gdiplus::Image>> m_images;
};

class KGdiplusScope {
public:
    KGdiplusScope();
    KGdiplusScope(const KGdiplusScope&) = delete;
    KGdiplusScope& operator=(const KGdiplusScope&) = delete;
    ~KGdiplusScope();

    [[nodiscard]] KImageCache& Cache() { return m_cache; }
    // The "image/bmp" encoder; null when GDI+ has none.
    [[nodiscard]] const CLSID* BmpEncoder() const { return m_hasBmp ? &m_bmp : nullptr; }

private:
    CLSID m_bmp{};
    bool m_hasBmp = false;
    ULONG_PTR m_token = 0;
    KImageCache m_cache;
};

// A picture made from resource `name` of type "XRRES" of this module; null when there is none.
[[nodiscard]] std::unique_ptr<Gdiplus::Image> LoadImageFromXrResource(const wchar_t* name);

// Encodes `image` as BMP and hands the bytes to the sink when they are 1 byte to 100 MiB.
// 1 when the sink got them, 0 otherwise; a failed save is left as the image's last status.
int SaveImageToHGlobalStream(Gdiplus::Image* image, const CLSID* encoder, IImageSink* sink);

}  // namespace rz

#include "scripthost/gdiplus_scope.h"

#include "scripthost/xr_resources.h"

#include <cstring>
#include <vector>

namespace rz {

namespace {
constexpr ULONGLONG kLargestImage = 104857600;  // 100 MiB

struct StreamRelease {
    void operator()(IStream* s) const { s->Release(); }
};
using UniqueStream = std::unique_ptr<IStream, StreamRelease>;
}  // namespace

Gdiplus::Image* KImageCache::GetOrLoad(const wchar_t* name) {
    if (!name) return nullptr;
    auto it = m_images.find(name);
    if (it == m_images.end()) {
        std::unique_ptr<Gdiplus::Image> image = LoadImageFromXrResource(name);
        if (!image) return nullptr;
        it = m_images.emplace(name, std::move(image)).first;
    }
    // GetLastStatus also clears the error, so the next call answers the picture again.
    return it->second->GetLastStatus() == Gdiplus::Ok ? it->second.get() : nullptr;
}

KGdiplusScope::KGdiplusScope() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&m_token, &input, nullptr) != Gdiplus::Ok) return;
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return;
    std::vector<uint8_t> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return;
    for (UINT i = 0; i < count; ++i) {
        if (encoders[i].MimeType && std::wcscmp(encoders[i].MimeType, L"image/bmp") == 0) {
            m_bmp = encoders[i].Clsid;
            m_hasBmp = true;
            break;
        }
    }
}

KGdiplusScope::~KGdiplusScope() {
    // The pictures go while GDI+ still runs.
    m_cache.Clear();
    if (m_token) Gdiplus::GdiplusShutdown(m_token);
}

std::unique_ptr<Gdiplus::Image> LoadImageFromXrResource(const wchar_t* name) {
    if (!name) return nullptr;
    const auto bytes = CopyXrResource(ThisModuleHandle(), name);
    if (!bytes) return nullptr;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes->size());
    if (!block) return nullptr;
    if (void* p = ::GlobalLock(block)) {
        std::memcpy(p, bytes->data(), bytes->size());
        ::GlobalUnlock(block);
    }
    IStream* raw = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &raw))) {
        ::GlobalFree(block);
        return nullptr;
    }
    UniqueStream stream(raw);
    // The picture holds the stream for as long as it lives.
    return std::unique_ptr<Gdiplus::Image>(new Gdiplus::Image(stream.get()));
}

int SaveImageToHGlobalStream(Gdiplus::Image* image, const CLSID* encoder, IImageSink* sink) {
    if (!sink || !image || !encoder) return 0;
    IStream* raw = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &raw))) return 0;
    UniqueStream stream(raw);
    if (image->Save(stream.get(), encoder, nullptr) != Gdiplus::Ok) return 0;
    const LARGE_INTEGER start{};
    STATSTG stat{};
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) || FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return 0;
    const ULONGLONG size = stat.cbSize.QuadPart;
    if (size < 1 || size > kLargestImage) return 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    ULONG read = 0;
    if (FAILED(stream->Read(bytes.data(), ULONG(size), &read)) || read != size) return 0;
    sink->OnImageBytes(bytes.data(), bytes.size());
    return 1;
}

}  // namespace rz

#include "common/image_encoder.h"

#include "common/gdiplus.h"

#include <cstdint>
#include <cwchar>
#include <vector>

namespace rz {

bool FindImageEncoder(const wchar_t* mimeType, CLSID& clsid) {
    UINT count = 0, size = 0;
    if (!mimeType || Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    std::vector<uint8_t> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (encoders[i].MimeType && std::wcscmp(encoders[i].MimeType, mimeType) == 0) {
            clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace rz

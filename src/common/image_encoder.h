// The class id of one of GDI+'s image encoders, by MIME type ("image/png"), for Image::Save.
// GDI+ must be started.
#pragma once

#include "common/win.h"

namespace rz {

// False when GDI+ has no encoder of that type.
[[nodiscard]] bool FindImageEncoder(const wchar_t* mimeType, CLSID& clsid);
[[nodiscard]] inline bool FindPngEncoder(CLSID& clsid) { return FindImageEncoder(L"image/png", clsid); }

}  // namespace rz

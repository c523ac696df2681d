// Shared pieces of the UI library's tests: a scratch folder of resources, pictures drawn on the
// spot, and the library's tables filled from literal XML.
#pragma once

#include "common/gdiplus.h"
#include "lmui/lm_bitmap.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lmtest {

// A fresh folder under the temporary folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    [[nodiscard]] const std::wstring& Path() const { return m_path; }
    void WriteFile(const std::wstring& name, const std::string& bytes) const;

private:
    std::wstring m_path;
};

// Writes a PNG whose pixel (x, y) is `argb(x, y)`.
bool WritePng(const std::wstring& path, int width, int height, const std::function<uint32_t(int, int)>& argb);
bool SavePng(const CLmBitmap& bitmap, const std::wstring& path);

// Makes the scratch folder the loader's only folder and empties every table of the library.
void UseOnly(const ScratchFolder& folder);
void ResetTables();

// The alpha, red, green and blue bytes of a pixel.
inline int Alpha(uint32_t p) { return int(p >> 24); }
inline int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
inline int Green(uint32_t p) { return int((p >> 8) & 0xFF); }
inline int Blue(uint32_t p) { return int(p & 0xFF); }

// Pumps messages until `done` holds or the time runs out; true when it held.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace lmtest

// Shared pieces of the UI library's tests: a scratch folder of resources, pictures drawn on the
// spot, and the library's tables filled from literal XML.
#pragma once

#include "common/gdiplus.h"
#include "common/handle.h"
#include "lmui/lm_bitmap.h"
#include "support/scratch_folder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lmtest {

using rz::test::ScratchFolder;

// Writes a PNG whose pixel (x, y) is `argb(x, y)`.
bool WritePng(const std::wstring& path, int width, int height, const std::function<uint32_t(int, int)>& argb);
// The same in another format GDI+ writes: "image/jpeg", "image/bmp".
bool WriteImage(const std::wstring& path, const wchar_t* mime, int width, int height,
                const std::function<uint32_t(int, int)>& argb);
bool SavePng(const CLmBitmap& bitmap, const std::wstring& path);

// Makes the scratch folder the loader's only folder and empties every table of the library.
void UseOnly(const ScratchFolder& folder);
void ResetTables();
// Makes the test program's "fixtures" folder the loader's only folder and fills the skins, styles
// and strings from the module's resource files there.
[[nodiscard]] bool LoadModuleFixtures();

// The alpha, red, green and blue bytes of a pixel.
inline int Alpha(uint32_t p) { return int(p >> 24); }
inline int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
inline int Green(uint32_t p) { return int((p >> 8) & 0xFF); }
inline int Blue(uint32_t p) { return int(p & 0xFF); }

// A target bitmap with a DC selected, cleared to transparent.
struct Canvas {
    Canvas(int w, int h) {
        bitmap.Create(w, h);
        bitmap.Clear();
        selected.emplace(dc.get(), bitmap.Handle());
    }
    uint32_t At(int x, int y) const { return bitmap.GetPixel(x, y); }
    CLmBitmap bitmap;
    rz::UniqueDc dc{::CreateCompatibleDC(nullptr)};
    std::optional<rz::SelectedObject> selected;
};

// The window's client area as it paints it on WM_PRINTCLIENT, into a cleared bitmap of that size.
CLmBitmap PrintClient(HWND window, int width, int height);
// Puts the real cursor at the client point first, as leave tracking follows it, then sends the move.
void MouseTo(HWND window, int x, int y);

// Pumps messages until `done` holds or the time runs out; true when it held.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace lmtest

#include "lmui/lm_container.h"
#include "lmui/lm_messages.h"

#include <vector>

namespace lmtest {

// A host for controls without a view: a hidden window that keeps the notifications it gets, and
// an optional timeline.
class FakeHost : public IContainer {
public:
    FakeHost();
    ~FakeHost();
    HWND GetHWND() override { return m_window; }
    BOOL AddAnimationHandler(ILmAnimationTimelineHandler* handler) override;
    BOOL RemoveAnimationHandler(ILmAnimationTimelineHandler* handler) override;
    void SetToolTipText(const wchar_t*) override {}

    std::vector<RECT> repaints;
    std::vector<UINT> codes;
    // List events (code 14) as event and row index.
    std::vector<std::pair<uint32_t, int>> events;
    // The checked state and unique id of the same events.
    std::vector<std::pair<uint32_t, uint32_t>> checks;
    int toolTips = 0;
    std::vector<ILmAnimationTimelineHandler*> handlers;
    bool hasTimeline = true;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_window = nullptr;
};

}  // namespace lmtest

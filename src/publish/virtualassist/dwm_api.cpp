#include "publish/virtualassist/dwm_api.h"

#include "common/lazy_library.h"

#include <mutex>

namespace rz {

namespace {

std::mutex g_dwmLock;
DwmApi g_dwm;

template <typename F>
void LookUp(F& fn, const char* name) {
    if (!fn) fn = ProcAs<F>(::GetProcAddress(g_dwm.module, name));
}

}  // namespace

const DwmApi& GetDwmApi() { return g_dwm; }

bool LoadDwmApi() {
    const std::lock_guard lock(g_dwmLock);
    if (g_dwm.available) return true;
    if (!g_dwm.module) g_dwm.module = ::LoadLibraryW(L"dwmapi");
    if (!g_dwm.module) return false;
    LookUp(g_dwm.extendFrameIntoClientArea, "DwmExtendFrameIntoClientArea");
    LookUp(g_dwm.isCompositionEnabled, "DwmIsCompositionEnabled");
    LookUp(g_dwm.enableComposition, "DwmEnableComposition");
    LookUp(g_dwm.enableBlurBehindWindow, "DwmEnableBlurBehindWindow");
    g_dwm.available = g_dwm.extendFrameIntoClientArea && g_dwm.isCompositionEnabled && g_dwm.enableComposition &&
                      g_dwm.enableBlurBehindWindow;
    return g_dwm.available;
}

void FreeDwmApi() {
    const std::lock_guard lock(g_dwmLock);
    if (g_dwm.module) ::FreeLibrary(g_dwm.module);
    g_dwm = DwmApi{};
}

}  // namespace rz

// The four desktop-composition functions that the module's window code calls, bound by name so
// that the module loads on a Windows without them.
#pragma once

#include "common/win.h"

#include <dwmapi.h>

namespace rz {

struct DwmApi {
    HMODULE module = nullptr;
    bool available = false;
    HRESULT(WINAPI* extendFrameIntoClientArea)(HWND, const MARGINS*) = nullptr;
    HRESULT(WINAPI* isCompositionEnabled)(BOOL*) = nullptr;
    HRESULT(WINAPI* enableComposition)(UINT) = nullptr;
    HRESULT(WINAPI* enableBlurBehindWindow)(HWND, const DWM_BLURBEHIND*) = nullptr;
};

// The process-wide table. Call LoadDwmApi first; it is never called under the loader lock.
[[nodiscard]] const DwmApi& GetDwmApi();
// True at once when the table is available; otherwise loads "dwmapi" where it is not loaded yet and
// looks up what is missing. A later call tries again.
bool LoadDwmApi();
// Frees the library and clears the table, for the module's orderly shut-down.
void FreeDwmApi();

}  // namespace rz

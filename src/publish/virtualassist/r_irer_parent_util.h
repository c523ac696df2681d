// Finds the desktop's layers (Progman, the WorkerW hosting the icon view, and the WorkerW behind
// the icons that the desktop assistant attaches to) and decides, with the state of desktop
// composition, whether the desktop allows the assistant.
#pragma once

#include "common/lazy_library.h"
#include "common/win.h"

#include <string>

namespace rz {

class RIrerParentUtil {
public:
    explicit RIrerParentUtil(std::wstring dwmLibraryName = L"Dwmapi.dll") : m_dwmLibrary(std::move(dwmLibraryName)) {}

    // The decision, reported with its stage. Runs on the caller's thread; a hung shell delays it by
    // the time-outs of the WorkerW search.
    bool CheckDwm();

    // Fills the four windows; all are cleared when the icon view has no folder list view.
    void FindWindowsInWin7();
    // The Windows 10 layers; true when a desktop parent was found.
    bool FindWindowsInWin10();
    // The WorkerW behind the icons, asking Progman to make it when missing; null when none appears.
    HWND FindOrSpawnWorkerW();

    // DwmIsCompositionEnabled through `library`, or a library of its own when null; 0 when the
    // library or the function is missing or the call fails.
    static BOOL IsDwmCompositionEnabled(KLazyLibrary* library);

    [[nodiscard]] HWND TopWindow() const { return m_hWndTop; }
    [[nodiscard]] HWND IconView() const { return m_hWndShellDllDefView; }
    [[nodiscard]] HWND ListView() const { return m_hWndListView; }
    [[nodiscard]] HWND DesktopParent() const { return m_hWndDesktopParent; }

private:
    void ClearWindows();

    HWND m_hWndTop = nullptr;
    HWND m_hWndShellDllDefView = nullptr;
    HWND m_hWndListView = nullptr;
    HWND m_hWndDesktopParent = nullptr;
    KLazyLibrary m_dwmLibrary;
};

// The class name of a window, up to 260 characters.
[[nodiscard]] std::wstring GetWindowClassText(HWND window);
// Makes sure the user's client-area animation setting is on, which the WorkerW behind the icons
// needs.
void EnsureClientAreaAnimation();

}  // namespace rz

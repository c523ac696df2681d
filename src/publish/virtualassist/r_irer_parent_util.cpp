#include "publish/virtualassist/r_irer_parent_util.h"

#include "common/apm/apm_client.h"
#include "common/log_message.h"
#include "common/os_version.h"
#include "common/system_info.h"
#include "common/text.h"
#include "publish/virtualassist/desktop_layers.h"

#include <cstdio>
#include <vector>

namespace rz {

namespace {

constexpr int kClassNameCapacity = 260;
// Progman makes the WorkerW behind the icons when it gets this message.
constexpr UINT kSpawnWorkerW = 0x052C;
constexpr UINT kSpawnTimeoutMs = 1000;
constexpr int kSpawnAttempts = 10;
constexpr DWORD kSpawnPauseMs = 50;

struct DefViewWorker {
    HWND top = nullptr;
    HWND behind = nullptr;
};

HWND FindProgman() { return ::FindWindowExW(nullptr, nullptr, L"Progman", L"Program Manager"); }

HWND DefViewOf(HWND window) { return ::FindWindowExW(window, nullptr, L"SHELLDLL_DefView", nullptr); }

BOOL CALLBACK EnumDefViewWorkerProc(HWND window, LPARAM param) {
    if (!EqualsNoCase(GetWindowClassText(window), L"WorkerW") || !DefViewOf(window)) return TRUE;
    auto* found = reinterpret_cast<DefViewWorker*>(param);
    found->top = window;
    found->behind = ::FindWindowExW(nullptr, window, L"WorkerW", nullptr);
    return FALSE;
}

BOOL CALLBACK CollectWindowsProc(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

DefViewWorker FindDefViewWorker() {
    DefViewWorker found;
    ::EnumChildWindows(::GetDesktopWindow(), &EnumDefViewWorkerProc, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<DesktopWindowFacts> DesktopChildren() {
    std::vector<HWND> windows;
    ::EnumChildWindows(::GetDesktopWindow(), &CollectWindowsProc, reinterpret_cast<LPARAM>(&windows));
    std::vector<DesktopWindowFacts> facts;
    facts.reserve(windows.size());
    for (HWND w : windows) {
        DesktopWindowFacts f;
        f.window = w;
        f.workerW = GetWindowClassText(w) == L"WorkerW";
        if (f.workerW) {
            f.defView = DefViewOf(w);
            ::GetClientRect(w, &f.client);
            f.layered = (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        }
        facts.push_back(f);
    }
    return facts;
}

bool IsHighContrastOn() {
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void ReportDwmStage(int stage) {
    char text[300];
    std::snprintf(text, sizeof(text), "process=%s stage=%d", GetHostExeNameA().c_str(), stage);
    KLOG_INFO << L"mirelo_check_dwm_new_v1: " << CodePageToWide(text, CP_ACP);
    KAPMClient::Instance().Report("mirelo_check_dwm_new_v1", text, 1.0f);
}

}  // namespace

std::wstring GetWindowClassText(HWND window) {
    wchar_t name[kClassNameCapacity] = {};
    const int length = ::GetClassNameW(window, name, kClassNameCapacity);
    return length > 0 ? std::wstring(name, length) : std::wstring();
}

void EnsureClientAreaAnimation() {
    BOOL on = FALSE;
    if (::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0) && on) return;
    ::SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<PVOID>(TRUE),
                            SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}

BOOL RIrerParentUtil::IsDwmCompositionEnabled(KLazyLibrary* library) {
    KLazyLibrary own(L"dwmapi.dll");
    if (!library) library = &own;
    if (!library->Load()) {
        KLOG_DEBUG << L"Load Dwmapi failed";
        return FALSE;
    }
    using Fn = HRESULT(WINAPI*)(BOOL*);
    const auto isEnabled = library->GetProcAs<Fn>("DwmIsCompositionEnabled");
    if (!isEnabled) {
        KLOG_DEBUG << L"dwnapi DwmIsCompositionEnabled failed";
        return FALSE;
    }
    BOOL enabled = FALSE;
    if (FAILED(isEnabled(&enabled))) {
        KLOG_DEBUG << L"dwnapi DwmIsCompositionEnabled run faild";
        return FALSE;
    }
    KLOG_DEBUG << L"dwnapi DwmIsCompositionEnabled run return:" << enabled;
    return enabled;
}

void RIrerParentUtil::ClearWindows() {
    m_hWndTop = m_hWndShellDllDefView = m_hWndListView = m_hWndDesktopParent = nullptr;
}

bool RIrerParentUtil::CheckDwm() {
    const int version = DesktopVersionOfKind(GetOsVersionKind());
    DwmCheckOutcome outcome;
    bool composition = false;
    std::optional<DwmCheckOutcome> early;
    if (version == 0) {
        early = DwmOutcomeWithoutWindows(version, false, false);
    } else {
        EnsureClientAreaAnimation();
        composition = IsDwmCompositionEnabled(&m_dwmLibrary) != FALSE;
        early = DwmOutcomeWithoutWindows(version, composition, composition && IsHighContrastOn());
    }
    if (early) {
        outcome = *early;
    } else {
        ClearWindows();
        FindWindowsInWin7();
        outcome = DwmOutcomeOfWindows(version, composition, m_hWndDesktopParent, m_hWndTop);
        if (outcome.stage == kDwmStageCompositionOff)
            KLOG_WARNING << L"dwversion:" << version << L", Enable DWM:" << 0;
        else if (outcome.stage == kDwmStageNotFixed)
            KLOG_WARNING << L"Not Fix";
    }
    ReportDwmStage(outcome.stage);
    return outcome.usable;
}

void RIrerParentUtil::FindWindowsInWin7() {
    KLOG_DEBUG << L"RIrerParentUtil::FindWindowsInWin7:start";
    if (GetOsVersionKind() > 7) FindWindowsInWin10();
    if (!m_hWndTop || !m_hWndShellDllDefView) {
        m_hWndTop = FindProgman();
        m_hWndShellDllDefView = m_hWndTop ? DefViewOf(m_hWndTop) : nullptr;
    }
    if (m_hWndShellDllDefView)
        m_hWndListView = ::FindWindowExW(m_hWndShellDllDefView, nullptr, L"SysListView32", L"FolderView");
    if (!m_hWndListView) ClearWindows();
    KLOG_DEBUG << L"RIrerParentUtil::FindWindowsInWin7:end:m_hWndShellDllDefView="
               << reinterpret_cast<uintptr_t>(m_hWndShellDllDefView);
}

bool RIrerParentUtil::FindWindowsInWin10() {
    KLOG_DEBUG << L"RIrerParentUtil::FindWindowsInWin10:start";
    const Win10Layers layers = FindWin10Layers(DesktopChildren());
    if (layers.top) {
        m_hWndTop = layers.top;
        m_hWndShellDllDefView = layers.iconView;
    }
    for (const auto& candidate : layers.parentCandidates) {
        if (!candidate.layered) {
            m_hWndDesktopParent = candidate.window;
            continue;
        }
        // A layered WorkerW of the desktop's size hides what is behind the icons.
        m_hWndDesktopParent = FindOrSpawnWorkerW();
        if (!m_hWndDesktopParent) {
            ::ShowWindow(candidate.window, SW_HIDE);
            m_hWndDesktopParent = FindProgman();
        }
    }
    KLOG_DEBUG << L"RIrerParentUtil::FindWindowsInWin10:end:m_hWndShellDllDefView="
               << reinterpret_cast<uintptr_t>(m_hWndShellDllDefView);
    if (!layers.top)
        m_hWndDesktopParent = nullptr;
    else if (!m_hWndDesktopParent) {
        m_hWndDesktopParent = FindOrSpawnWorkerW();
        if (!m_hWndDesktopParent) m_hWndDesktopParent = FindProgman();
    }
    return m_hWndDesktopParent != nullptr;
}

HWND RIrerParentUtil::FindOrSpawnWorkerW() {
    HWND candidate = m_hWndTop ? ::FindWindowExW(nullptr, m_hWndTop, L"WorkerW", nullptr) : nullptr;
    const auto takeFound = [&](const DefViewWorker& found) {
        if (!found.top) return;
        m_hWndTop = found.top;
        candidate = found.behind;
    };
    for (int attempt = 0; attempt < kSpawnAttempts; ++attempt) {
        if (candidate && ::IsWindow(candidate)) break;
        if (attempt > 0) {
            takeFound(FindDefViewWorker());
            if (candidate && ::IsWindow(candidate)) break;
        }
        const HWND progman = ::FindWindowW(L"Progman", nullptr);
        if (!progman) break;
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeoutW(progman, kSpawnWorkerW, 0, 0, SMTO_NORMAL, kSpawnTimeoutMs, &answer)) break;
        takeFound(FindDefViewWorker());
        if (candidate) break;
        EnsureClientAreaAnimation();
        ::Sleep(kSpawnPauseMs);
    }
    return candidate && ::IsWindow(candidate) ? candidate : nullptr;
}

}  // namespace rz

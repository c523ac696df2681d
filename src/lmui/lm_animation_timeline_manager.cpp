#include "lmui/lm_animation_timeline_manager.h"
#include "common/module_path.h"

#include <vector>

namespace {
constexpr UINT_PTR kTimerId = 100;
constexpr UINT kTimerPeriodMs = 1;
const wchar_t kClassName[] = L"LmAnimationTimeline";

}  // namespace

int64_t LmWallClockMs() {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const uint64_t ticks = (uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    constexpr uint64_t kEpochTicks = 116444736000000000ull;  // 1601 to 1970 in 100 ns
    return int64_t((ticks - kEpochTicks) / 10000);
}

CLmAnimationTimelineManager::~CLmAnimationTimelineManager() {
    Stop();
    m_handlers.clear();
}

BOOL CLmAnimationTimelineManager::Start() {
    if (m_window) return TRUE;
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = &CLmAnimationTimelineManager::WindowProc;
        wc.hInstance = rz::GetCurrentModule();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc);
    }();
    if (!atom) return FALSE;
    m_window.reset(::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                     0, 0, 0, HWND_MESSAGE, nullptr, rz::GetCurrentModule(), this));
    if (!m_window) return FALSE;
    if (!::SetTimer(m_window.get(), kTimerId, kTimerPeriodMs, nullptr)) {
        m_window.reset();
        return FALSE;
    }
    return TRUE;
}

void CLmAnimationTimelineManager::Stop() {
    if (!m_window) return;
    ::KillTimer(m_window.get(), kTimerId);
    ::SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, 0);
    m_window.reset();
}

BOOL CLmAnimationTimelineManager::AddHandler(ILmAnimationTimelineHandler* handler) {
    return m_handlers.emplace(handler, true).second;
}

BOOL CLmAnimationTimelineManager::RemoveHandler(ILmAnimationTimelineHandler* handler) {
    return m_handlers.erase(handler) != 0;
}

void CLmAnimationTimelineManager::Tick() {
    // A snapshot: handlers may add or remove handlers while they are called. One removed during
    // the tick is skipped; one added is first called at the next tick.
    std::vector<ILmAnimationTimelineHandler*> snapshot;
    snapshot.reserve(m_handlers.size());
    for (const auto& entry : m_handlers) snapshot.push_back(entry.first);
    for (ILmAnimationTimelineHandler* handler : snapshot)
        if (m_handlers.count(handler)) handler->OnTimelineTick();
}

LRESULT CALLBACK CLmAnimationTimelineManager::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (message == WM_TIMER) {
        if (auto* self = reinterpret_cast<CLmAnimationTimelineManager*>(::GetWindowLongPtrW(window, GWLP_USERDATA)))
            self->Tick();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

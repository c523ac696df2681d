// Callback timers for a window class T: a member function of T runs on each tick. The ids start at
// 0x80000000, above the window's own small numbered timers, whose WM_TIMER goes on to the window.
// Everything here runs on the window's thread.
//
//   class KMyWin : public rz::KXrWin, public KTimerMgr<KMyWin> { void OnPoll(); ... };
//   SetMemberTimer(&KMyWin::OnPoll, 200);
//   ...
//   if (OnTimer(message, wParam, result)) return TRUE;  // in ProcessWindowMessage
#pragma once

#include "common/win.h"

#include <map>

inline constexpr UINT_PTR kFirstCallbackTimerId = 0x80000000u;

template <typename T>
class KTimerMgr {
public:
    using Callback = void (T::*)();

    KTimerMgr() = default;
    KTimerMgr(const KTimerMgr&) = delete;
    KTimerMgr& operator=(const KTimerMgr&) = delete;
    // The owner is gone by now; its window, destroyed after it, takes the Win32 timers with it.
    ~KTimerMgr() = default;

    // Runs object->*callback every `periodMs`; a timer of the same object and function is stopped
    // first, so that there is never two. 0 when Windows started the timer, 1 otherwise (the
    // callback is kept, and a later KillTimer forgets it).
    int SetTimer(T* object, UINT periodMs, Callback callback) {
        KillTimer(object, callback);
        const UINT_PTR id = m_nextId++;
        m_timers[id] = {object, callback};
        return ::SetTimer(Window(), id, periodMs, nullptr) ? 0 : 1;
    }
    int SetMemberTimer(Callback callback, UINT periodMs) { return SetTimer(Owner(), periodMs, callback); }

    // Stops the first timer of this object and function; nothing when there is none.
    void KillTimer(T* object, Callback callback) {
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.object == object && it->second.callback == callback) {
                ::KillTimer(Window(), it->first);
                m_timers.erase(it);
                return;
            }
        }
    }
    void KillMemberTimer(Callback callback) { KillTimer(Owner(), callback); }

    void KillAllTimers() {
        const HWND window = Window();
        for (const auto& [id, entry] : m_timers) ::KillTimer(window, id);
        m_timers.clear();
    }

    [[nodiscard]] bool HasTimer(T* object, Callback callback) const {
        for (const auto& [id, entry] : m_timers)
            if (entry.object == object && entry.callback == callback) return true;
        return false;
    }

    // Runs the callback of a WM_TIMER of ours; any other message or id is left to the window.
    BOOL OnTimer(UINT message, WPARAM wParam, LRESULT& result) {
        if (message != WM_TIMER) return FALSE;
        const auto found = m_timers.find(wParam);
        if (found == m_timers.end()) return FALSE;
        // A copy: the callback may stop or set again its own timer while it runs.
        const TimerFuncWrap entry = found->second;
        if (entry.object && entry.callback) (entry.object->*entry.callback)();
        result = 0;
        return TRUE;
    }

private:
    struct TimerFuncWrap {
        T* object = nullptr;
        Callback callback = nullptr;
    };

    T* Owner() { return static_cast<T*>(this); }
    HWND Window() { return Owner()->GetHwnd(); }

    UINT_PTR m_nextId = kFirstCallbackTimerId;
    std::map<UINT_PTR, TimerFuncWrap> m_timers;
};

// The callback timers and the thread calls of a window class T, offered each of its messages
// together, timers first:
//
//   class KMyWin : public rz::KXrWin, public KMessageSubversion<KMyWin> { ... };
//   BOOL KMyWin::ProcessWindowMessage(HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT& r, DWORD id) {
//       if (KMessageSubversion::ProcessWindowMessage(w, m, wp, lp, r, id)) return TRUE;
//       ...
#pragma once

#include "scripthost/msg_thread_func.h"
#include "scripthost/timer_mgr.h"

template <typename T>
class KMessageSubversion : public KTimerMgr<T>, public KMsgThreadFunc<T> {
public:
    // TRUE when the message was ours and `result` holds its answer. WM_NCDESTROY is never
    // consumed: the calls still queued are freed then.
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) {
        if (this->OnTimer(message, wParam, result)) return TRUE;
        if (message == this->ClosureMessage() && message != 0) {
            result = this->RunClosure(lParam);
            return TRUE;
        }
        if (message == WM_NCDESTROY) this->DiscardClosures(window);
        return FALSE;
    }
};

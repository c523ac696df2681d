// Runs member functions of a window class T on that window's thread, from any thread: posted (the
// caller goes on) or sent (the caller waits, and reads its answer from the out bundle). The call
// travels with the window's own registered message; a message of that number that this object did
// not send, from another process for instance, finds nothing and runs nothing.
#pragma once

#include "common/bundle.h"
#include "common/posted.h"
#include "common/text.h"
#include "common/win.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

template <typename T>
class KMsgThreadFunc {
public:
    using PlainCall = void (T::*)(intptr_t first, intptr_t second);
    using BundleCall = void (T::*)(rz::KBundle* in, rz::KBundle* out);

    // The message name carries the tick count of construction, so that windows built at different
    // moments never take each other's calls.
    KMsgThreadFunc()
        : m_message(::RegisterWindowMessageW(
              rz::Format(L"{CEB2733C-F957-46dc-9E4A-540CB8B1B257}_%d", int(::GetTickCount())).c_str())) {}
    KMsgThreadFunc(const KMsgThreadFunc&) = delete;
    KMsgThreadFunc& operator=(const KMsgThreadFunc&) = delete;

    [[nodiscard]] UINT ClosureMessage() const { return m_message; }

    // Posts owner->call(first, second). False when the owner has no window or the post failed;
    // the call then never runs.
    BOOL PostCall(PlainCall call, intptr_t first, intptr_t second) {
        const HWND window = Owner()->GetHwnd();
        if (!window || !call) return FALSE;
        auto closure = std::make_unique<MsgThreadClosure>();
        closure->plain = call;
        closure->first = first;
        closure->second = second;
        return rz::PostOwned(window, m_message, 0, std::move(closure));
    }

    // Posts owner->call(in, out) with bundles that the call owns; they are freed after it ran, or
    // at once when the post failed.
    BOOL PostCall(BundleCall call, std::unique_ptr<rz::KBundle> in, std::unique_ptr<rz::KBundle> out) {
        const HWND window = Owner()->GetHwnd();
        if (!window || !call || !in || !out) return FALSE;
        auto closure = std::make_unique<MsgThreadClosure>();
        closure->bundled = call;
        closure->in = in.get();
        closure->out = out.get();
        closure->ownedIn = std::move(in);
        closure->ownedOut = std::move(out);
        return rz::PostOwned(window, m_message, 0, std::move(closure));
    }

    // Runs owner->call(in, out) on the window's thread and waits for it. 1 when it ran; 0 for a
    // null bundle or function, or when the owner has no window. Never call it from the window's
    // thread while that thread waits for the caller.
    int SendCall(BundleCall call, rz::KBundle* in, rz::KBundle* out) {
        const HWND window = Owner()->GetHwnd();
        if (!window || !call || !in || !out) return 0;
        MsgThreadClosure closure;
        closure.bundled = call;
        closure.in = in;
        closure.out = out;
        {
            std::lock_guard lock(m_sentLock);
            m_sent.insert(&closure);
        }
        ::SendMessageW(window, m_message, 0, reinterpret_cast<LPARAM>(&closure));
        {
            std::lock_guard lock(m_sentLock);
            m_sent.erase(&closure);
        }
        return closure.ran ? 1 : 0;
    }

protected:
    // On the window's thread: runs the call that came with our message. 0 when it ran, -1 for a
    // message that carries no call of ours.
    LRESULT RunClosure(LPARAM lParam) {
        if (auto posted = rz::TakePosted<MsgThreadClosure>(lParam)) {
            posted->Run(Owner());
            return 0;
        }
        auto* sent = reinterpret_cast<MsgThreadClosure*>(lParam);
        {
            std::lock_guard lock(m_sentLock);
            if (!m_sent.erase(sent)) return -1;
        }
        sent->Run(Owner());
        return 0;
    }

    // Calls still queued when the window goes are freed without running.
    static void DiscardClosures(HWND window) { rz::DiscardPostedTo(window); }

private:
    struct MsgThreadClosure {
        PlainCall plain = nullptr;
        intptr_t first = 0;
        intptr_t second = 0;
        BundleCall bundled = nullptr;
        rz::KBundle* in = nullptr;
        rz::KBundle* out = nullptr;
        std::unique_ptr<rz::KBundle> ownedIn;
        std::unique_ptr<rz::KBundle> ownedOut;
        bool ran = false;

        void Run(T* owner) {
            if (plain) (owner->*plain)(first, second);
            if (bundled && in && out) (owner->*bundled)(in, out);
            ran = true;
        }
    };

    T* Owner() { return static_cast<T*>(this); }

    UINT m_message;
    std::mutex m_sentLock;
    std::set<const MsgThreadClosure*> m_sent;
};

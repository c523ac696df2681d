// Navigate requests that reach the ball before its page is ready: each is copied, kept in arrival
// order and replayed once the page can answer. The queue has no lock: it is used on the ball's
// thread only.
#pragma once

#include "common/bundle.h"
#include "suite/small_glide_pad.h"

#include <memory>
#include <vector>

class KAsynNavigateParamsMgrBase {
public:
    KAsynNavigateParamsMgrBase() = default;
    KAsynNavigateParamsMgrBase(const KAsynNavigateParamsMgrBase&) = delete;
    KAsynNavigateParamsMgrBase& operator=(const KAsynNavigateParamsMgrBase&) = delete;
    // Requests never replayed are dropped: their callbacks are released without completing.
    virtual ~KAsynNavigateParamsMgrBase();

    // Keeps copies of `in` and `out` (a null bundle gives an empty copy) and the callback.
    void Push(rz::IBundle* in, rz::IBundle* out, suite::INavigateCallback* callback);
    // Replays every request in arrival order; a callback receives the answer and the out copy,
    // then is released. The queue is empty afterwards, also for requests queued while replaying.
    void Drain();
    [[nodiscard]] size_t Size() const { return m_requests.size(); }

protected:
    virtual int Replay(rz::IBundle* in, rz::IBundle* out) = 0;

private:
    struct Request {
        std::unique_ptr<rz::KBundle> in;
        std::unique_ptr<rz::KBundle> out;
        suite::INavigateCallback* callback = nullptr;
    };
    std::vector<Request> m_requests;
};

// Replays through T's ISmallGlidePad::Navigate, with no callback.
template <typename T>
class KAsynNavigateParamsMgr final : public KAsynNavigateParamsMgrBase {
public:
    explicit KAsynNavigateParamsMgr(T* owner) : m_owner(owner) {}

protected:
    int Replay(rz::IBundle* in, rz::IBundle* out) override { return m_owner->Navigate(in, out, nullptr); }

private:
    T* m_owner;
};

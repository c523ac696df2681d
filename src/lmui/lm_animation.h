// Reference counting, the animation object a control holds, and the timeline's handler interface.
#pragma once

#include "lmui/lm_transform.h"

#include <atomic>
#include <cstdint>

class LmRefImpl {
public:
    LmRefImpl() = default;
    LmRefImpl(const LmRefImpl&) = delete;
    LmRefImpl& operator=(const LmRefImpl&) = delete;
    void AddRef() { m_refs.fetch_add(1); }
    // The holder that brings the count to 0 deletes the object.
    void Release() {
        if (m_refs.fetch_sub(1) == 1) delete this;
    }

protected:
    virtual ~LmRefImpl() = default;

private:
    std::atomic<long> m_refs{1};
};

// An animation of one control, ticked against the wall clock.
class ILmAnimation : public LmRefImpl {
public:
    static constexpr int64_t kNotStarted = -1;
    static constexpr int64_t kIdle = 0;

    // kNotStarted, kIdle, or the wall-clock time in ms at which it started.
    [[nodiscard]] virtual int64_t GetStartTime() = 0;
    virtual void Reset() = 0;
    virtual void Start(SIZE self, SIZE parent) = 0;
    // Fills the record for `nowMs`; false once the animation has finished.
    virtual bool Update(int64_t nowMs, LmTransformRecord& record) = 0;
    // Both true: the last state stays on screen after the end.
    [[nodiscard]] virtual bool KeepsFinalState() = 0;
    [[nodiscard]] virtual bool FillsForward() = 0;
};

class ILmAnimationTimelineHandler {
public:
    virtual void OnTimelineTick() = 0;

protected:
    ~ILmAnimationTimelineHandler() = default;
};

// The wall clock of animations: milliseconds since 1970 in UTC.
[[nodiscard]] int64_t LmWallClockMs();

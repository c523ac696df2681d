// The library's one clock for animated controls: a hidden message-only window with a fast timer
// that calls every registered handler once a tick. It owns none of the handlers.
#pragma once

#include "common/handle.h"
#include "lmui/lm_animation.h"

#include <unordered_map>

class ILmAnimationThread : public LmRefImpl {
public:
    virtual BOOL Start() = 0;
    virtual void Stop() = 0;
    virtual void Tick() = 0;
    [[nodiscard]] virtual BOOL IsRunning() = 0;
    virtual BOOL AddHandler(ILmAnimationTimelineHandler* handler) = 0;
    virtual BOOL RemoveHandler(ILmAnimationTimelineHandler* handler) = 0;
};

class CLmAnimationTimelineManager : public ILmAnimationThread {
public:
    CLmAnimationTimelineManager() = default;

    // Success when ticking; on a failure no window or timer is left.
    BOOL Start() override;
    // Handlers stay registered.
    void Stop() override;
    void Tick() override;
    BOOL IsRunning() override { return m_window.valid(); }
    BOOL AddHandler(ILmAnimationTimelineHandler* handler) override;
    BOOL RemoveHandler(ILmAnimationTimelineHandler* handler) override;
    [[nodiscard]] HWND Window() const { return m_window.get(); }

protected:
    // The window and its timer go with the manager, so no tick reaches freed memory.
    ~CLmAnimationTimelineManager() override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    rz::UniqueWindow m_window;
    std::unordered_map<ILmAnimationTimelineHandler*, bool> m_handlers;
};

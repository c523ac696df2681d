// The hidden window that a list gives its rows as their container, so that everything the rows
// send to their host passes through the list first.
#pragma once

#include "common/handle.h"
#include "lmui/lm_container.h"

class IProcessMsgBack {
public:
    // Sets `handled` to false for a message it leaves alone; the answer is the message's result.
    virtual LRESULT ProcessMsgBack(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) = 0;

protected:
    ~IProcessMsgBack() = default;
};

class CLmMsgWnd : public IContainer {
public:
    CLmMsgWnd() = default;
    CLmMsgWnd(const CLmMsgWnd&) = delete;
    CLmMsgWnd& operator=(const CLmMsgWnd&) = delete;
    ~CLmMsgWnd();

    bool Create(IProcessMsgBack* listener);
    void Destroy();
    // Where the rows' animation handlers are registered: the list's own container.
    void SetForward(IContainer* forward) { m_forward = forward; }

    HWND GetHWND() override { return m_window.get(); }
    BOOL AddAnimationHandler(ILmAnimationTimelineHandler* handler) override;
    BOOL RemoveAnimationHandler(ILmAnimationTimelineHandler* handler) override;
    void SetToolTipText(const wchar_t*) override {}

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    rz::UniqueWindow m_window;
    IProcessMsgBack* m_listener = nullptr;
    IContainer* m_forward = nullptr;
};

// What a control reaches through its container: its host window, the host's animation timeline
// and the tooltip.
#pragma once

#include "common/win.h"

class ILmAnimationTimelineHandler;

class IContainer {
public:
    [[nodiscard]] virtual HWND GetHWND() = 0;
    // Both answer FALSE when the host has no timeline.
    virtual BOOL AddAnimationHandler(ILmAnimationTimelineHandler* handler) = 0;
    virtual BOOL RemoveAnimationHandler(ILmAnimationTimelineHandler* handler) = 0;
    virtual void SetToolTipText(const wchar_t* text) = 0;

protected:
    ~IContainer() = default;
};

// The ball as the host and the tip manager see it: where it stands and a navigate query.
#pragma once

#include "common/win.h"
#include "suite/navigate.h"

namespace suite {

// The completion of a navigate request that the ball answers later, once its page is ready.
class INavigateCallback {
public:
    // The request's answer and the ball's copy of its out bundle, valid during the call.
    virtual void Complete(int result, rz::IBundle* out) = 0;
    // Ends the callback; the ball calls it once, after Complete or instead of it.
    virtual void Release() = 0;

protected:
    ~INavigateCallback() = default;
};

class ISmallGlidePad {
public:
    // The fixed text "2014.02.11".
    virtual const wchar_t* GetVersion() = 0;
    // The window's screen rectangle.
    virtual RECT GetWindowRect() = 0;
    // The window rectangle less the paddings around the drawn ball.
    virtual RECT GetContentRect() = 0;
    // Answered at once when the page is ready; before that the request is kept, answered 1, and
    // `callback` (a suite::INavigateCallback, or null) receives the real answer later.
    virtual int Navigate(rz::IBundle* in, rz::IBundle* out, void* callback) = 0;
    // The rectangle against which tips are placed: the content rectangle.
    virtual RECT GetTipAnchorRect() = 0;

protected:
    ~ISmallGlidePad() = default;
};

}  // namespace suite

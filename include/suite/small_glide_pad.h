// The ball as the host and the tip manager see it: where it stands and a navigate query.
#pragma once

#include "common/win.h"
#include "suite/navigate.h"

namespace suite {

class ISmallGlidePad {
public:
    // The fixed text "2014.02.11".
    virtual const wchar_t* GetVersion() = 0;
    // The window's screen rectangle.
    virtual RECT GetWindowRect() = 0;
    // The window rectangle less the paddings around the drawn ball.
    virtual RECT GetContentRect() = 0;
    virtual int Navigate(rz::IBundle* in, rz::IBundle* out, void* callback) = 0;
    // The rectangle against which tips are placed: the content rectangle.
    virtual RECT GetTipAnchorRect() = 0;

protected:
    ~ISmallGlidePad() = default;
};

}  // namespace suite

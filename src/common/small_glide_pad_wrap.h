// The ball as code that holds its interface sees it: every call goes to the ball when one is
// attached and answers a neutral value otherwise.
#pragma once

#include "common/win.h"
#include "suite/small_glide_pad.h"

#include <string>

class KSmallGlidePadWrap {
public:
    explicit KSmallGlidePadWrap(suite::ISmallGlidePad* ball = nullptr) : m_ball(ball) {}
    virtual ~KSmallGlidePadWrap() = default;

    // An empty text without a ball.
    virtual std::wstring GetVersion();
    // All zero without a ball.
    virtual RECT GetWindowRect();
    virtual RECT GetContentRect();
    // 0 without a ball, `out` unchanged.
    virtual int Navigate(rz::IBundle* in, rz::IBundle* out);

    // Asks the ball to open the float panel on its speed tab for automatic optimisation.
    void ShowSpeedTab(int from);

    void Attach(suite::ISmallGlidePad* ball) { m_ball = ball; }
    [[nodiscard]] suite::ISmallGlidePad* Ball() const { return m_ball; }

private:
    suite::ISmallGlidePad* m_ball;
};

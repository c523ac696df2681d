// What the ball and the tips say to each other by window message and by the tip manager's sources.
#pragma once

#include "common/win.h"

// To the shown tip, from the ball: it is about to close the tip with WM_CLOSE; close at once.
inline constexpr UINT WM_TIP_CLOSE_NOW = 0x8064;
// To the shown tail tip, from the ball: the tail it pointed with has ended.
inline constexpr UINT WM_TIP_TAIL_ENDED = 0x8034;

// Sources that switch tips off (KFloatTipMgr::SetEnabled), and the reasons they give.
inline constexpr int kBallHiddenTipSource = 3;
inline constexpr int kBallHiddenTipReason = 6;
inline constexpr int kNoInterruptTipSource = 4;
inline constexpr int kManualNoInterruptReason = 3;
inline constexpr int kNoInterruptReason = 4;
// The ball's menu holds tips back while it is open.
inline constexpr int kMenuTipDelaySource = 2;

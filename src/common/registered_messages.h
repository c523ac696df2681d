// The named window messages that the module exchanges with other windows and processes. Each is
// registered when the module loads and never changes afterwards; 0 when registration failed, which
// matches no incoming message. The names are shared with other programs of the suite and must stay
// exactly as they are.
#pragma once

#include "common/win.h"

// The names of the two messages that the tray host answers, for programs that register them
// themselves without the module's load-time state.
inline constexpr wchar_t kGlidePadCommandMessage[] = L"glidePad{F40661BA-2BAF-427d-A216-7D7EE91CD098}";
inline constexpr wchar_t kGlidePadCheckLoadMessage[] = L"glidePadCheckLoad{4E5DAD53-7CB7-44d7-BD4D-ED4CE225CBFD}";

extern const UINT g_uMsgFloatWeather;
extern const UINT g_uMsgLmItemHover;
extern const UINT g_uMsgLmItemLeave;
extern const UINT g_uMsgLmItemClick;
extern const UINT g_uMsgGlidePadCommand;
extern const UINT g_uMsgGlidePadSkinChange;
extern const UINT g_uMsgGlidePadCheckLoad;
extern const UINT g_uMsgVirtualAssistAction;
extern const UINT g_uMsgFloatData;
extern const UINT g_uMsgLockWeather;
extern const UINT g_uMsgToggleDesktop;
extern const UINT g_uMsgLahuoGlidePad;
extern const UINT g_uMsgSmallGlidePad;
extern const UINT g_uMsgFloatBall;
extern const UINT g_uMsgTipMove;
extern const UINT g_uMsgTipClosed;
extern const UINT g_uMsgTaskbarWeather;
// The weather query's broadcast: the same name as g_uMsgFloatWeather, kept apart for its sender.
extern const UINT g_uMsgFloatWeatherNotify;

// The ball window's private messages. Other threads of the module post them to hand the window
// work; a message that carries an object sends it with rz::PostOwned as lParam (the type is named
// below), so a message of the same number from another process carries nothing the ball reads.
#pragma once

#include "common/win.h"

// lParam: KPellixParams, the bag of "ModifyGlidePadStatus".
inline constexpr UINT WM_GLIDEPAD_MODIFY_STATUS = 0x8007;
inline constexpr UINT WM_GLIDEPAD_IGNORED_780 = 0x800C;
// lParam: KPellixParams, the bag of "GetHideLockStatus".
inline constexpr UINT WM_GLIDEPAD_HIDE_LOCK = 0x800D;
// wParam: kIpcNavigateCode; lParam: KPellixParams, the navigate bag of "Navigate".
inline constexpr UINT WM_GLIDEPAD_IPC_NAVIGATE = 0x800E;
inline constexpr WPARAM kIpcNavigateCode = 9;
// wParam: the pending-click flag.
inline constexpr UINT WM_GLIDEPAD_SET_CLICK_FLAG = 0x800F;
inline constexpr UINT WM_GLIDEPAD_IGNORED_785 = 0x8011;
inline constexpr UINT WM_GLIDEPAD_RESTORE_PRIORITY = 0x8012;
inline constexpr UINT WM_GLIDEPAD_CLOSE_POPUPS = 0x8018;
// lParam: 0 the settings centre, 1 or 2 the skin-change tip of that type.
inline constexpr UINT WM_GLIDEPAD_OPEN_PANEL = 0x801C;
inline constexpr UINT WM_GLIDEPAD_TEST_NEWS = 0x8021;
// lParam: std::wstring, a command string of the tray host.
inline constexpr UINT WM_GLIDEPAD_COMMAND_STRING = 0x8028;
// lParam: KPellixParams, the bag of "ShowConfirmDlg".
inline constexpr UINT WM_GLIDEPAD_SHOW_CONFIRM = 0x8029;
inline constexpr UINT WM_GLIDEPAD_NOTIFY_AUTO_OPT = 0x802D;
inline constexpr UINT WM_GLIDEPAD_AUTO_SPEEDUP_DONE = 0x802E;
inline constexpr UINT WM_GLIDEPAD_RESTORE = 0x802F;
// wParam: the enable flag; lParam: std::wstring, the reason of that very call.
inline constexpr UINT WM_GLIDEPAD_ENABLE_SHRINK = 0x8030;
inline constexpr UINT WM_GLIDEPAD_WEATHER_REFRESH = 0x8031;
inline constexpr UINT WM_GLIDEPAD_SHOW_AND_SPEEDUP = 0x8033;
inline constexpr UINT WM_GLIDEPAD_TIP_ENDED = 0x8034;
// wParam: the reason.
inline constexpr UINT WM_GLIDEPAD_SHOW_TAIL_ANIM = 0x8035;
inline constexpr UINT WM_GLIDEPAD_TAIL_TIMER = 0x8036;
inline constexpr UINT WM_GLIDEPAD_CLOSE_WEATHER_GUIDE = 0x8037;
inline constexpr UINT WM_GLIDEPAD_UPDATE_PADDING = 0x8038;
// lParam: KPellixParams, the bag of "NotifyShowLittleTailTip".
inline constexpr UINT WM_GLIDEPAD_TAIL_TIP = 0x8039;
// The tip test tool's cases; wParam: the case.
inline constexpr UINT WM_GLIDEPAD_TEST_TIP_FIRST = 0x8235;
inline constexpr UINT WM_GLIDEPAD_TEST_TRASH_TIP = 0x8235;
// wParam: the weather kind shown and asked for.
inline constexpr UINT WM_GLIDEPAD_TEST_WEATHER_KIND = 0x8236;
// wParam: 0 tomorrow's weather tip, 1 the start-up weather tip.
inline constexpr UINT WM_GLIDEPAD_TEST_WEATHER_TIP = 0x8237;
// wParam: the test warning, 0 to 3.
inline constexpr UINT WM_GLIDEPAD_TEST_WARNING_TIP = 0x8238;
// wParam: 0 released memory, 1 the memory offer, 2 its strong form, 3 a program's memory.
inline constexpr UINT WM_GLIDEPAD_TEST_MEMORY_TIP = 0x8239;
// wParam: the status whose table the ball shows.
inline constexpr UINT WM_GLIDEPAD_TEST_STATUS = 0x823A;
inline constexpr UINT WM_GLIDEPAD_TEST_TIP_LAST = 0x823A;

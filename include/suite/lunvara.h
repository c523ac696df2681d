// lunvara.exe, the suite's float panel program, found in the suite's install folder. Every command
// reaches it as a fresh start with a command line; the running panel takes it over. Its window
// and the child that shows the speeds are found by their titles.
#pragma once

#include <cstdint>

namespace lunvara {

inline constexpr wchar_t kProgramName[] = L"lunvara.exe";
inline constexpr wchar_t kMainWindowTitle[] = L"lunvaraexe-{F5EDB11B-0AA2-415d-B1D2-D4618F9C3BB9}";
inline constexpr wchar_t kSpeedWindowTitle[] = L"lunvaraexe-{FB1334EC-CD1D-4700-9190-85D1FC13661D}";

// Posted to the speed child: wParam the upload, lParam the download speed, in hundredths of KB/s.
inline constexpr unsigned kNetSpeedMessage = 0x464;

// The command's key; its value names the command.
inline constexpr wchar_t kCommandKey[] = L"panel_func";
inline constexpr wchar_t kShow[] = L"Show";
inline constexpr wchar_t kCloseFloatMain[] = L"CloseFloatMain";
inline constexpr wchar_t kNavigate[] = L"Navigate";
inline constexpr wchar_t kPreLoad[] = L"PreLoad";
inline constexpr wchar_t kNotifyAutoOpt[] = L"NotifyAutoOpt";
inline constexpr wchar_t kNotifyGameDeepOpt[] = L"NotifyGameDeepOpt";
inline constexpr wchar_t kEnableLowPriorityAnimate[] = L"EnableLowPriorityAnimate";

// The values every command carries after it.
inline constexpr wchar_t kBallWindowKey[] = L"floatwnd";
inline constexpr wchar_t kClickTimeKey[] = L"click_time";

// WM_COPYDATA tag of a command line that a later start hands to the running panel.
inline constexpr uintptr_t kForwardedCommandTag = 0x4C554E56;  // "LUNV"

}  // namespace lunvara

// The module's process-wide state that is built when it loads, before the host calls it: the
// registered window messages, the logs' switch and stores, the host product's key and pop-channel
// folders, the glued-window group, and the performance trace switch.
// Definitions in one file are built in the order they are written and torn down in reverse, which
// is the order the module relies on. Nothing here starts a thread or loads a library: it runs under
// the loader's lock.
#include "common/log_queue.h"
#include "common/module_log.h"
#include "common/perf_trace.h"
#include "common/product_data_folders.h"
#include "common/product_paths.h"
#include "common/registered_messages.h"
#include "common/wnd_combo_mgr.h"

const UINT g_uMsgFloatWeather = ::RegisterWindowMessageW(L"floatweather{479CC4D4-CB0D-4835-B18E-694B6B0EA3B6}");

namespace {
// The module log's switch of the hosting product, then the log itself, before anything can log.
[[maybe_unused]] const bool g_moduleLogReady = [] {
    rz::InitModuleLogSwitch(rz::GetHostProductId()->id);
    (void)rz::KModuleLog::Instance();
    return true;
}();
// The host product's key, where its switches are read, and the pop channel's folders.
[[maybe_unused]] const bool g_hostProductReady = [] {
    rz::EnsureHostProductKey();
    (void)rz::ProductDataFolders::Instance();
    return true;
}();
// The glued-window group, before any window can join it.
KWndComboMgr g_wndComboMgr;
}  // namespace

KWndComboMgr& KWndComboMgr::Instance() { return g_wndComboMgr; }

const UINT g_uMsgLmItemHover = ::RegisterWindowMessageW(L"{24F8405F-BB3A-455e-B5B3-87220CD2E244}");
const UINT g_uMsgLmItemLeave = ::RegisterWindowMessageW(L"{AC6822FA-05D6-473b-BAE6-A5C2E0084549}");
const UINT g_uMsgLmItemClick = ::RegisterWindowMessageW(L"{826C229B-7EF0-4d33-AA49-D02117D188CA}");
const UINT g_uMsgGlidePadCommand = ::RegisterWindowMessageW(kGlidePadCommandMessage);
const UINT g_uMsgGlidePadSkinChange =
    ::RegisterWindowMessageW(L"glidePadSkinChange{BD53D02E-52E6-4652-95E6-E40CC30CD848}");
const UINT g_uMsgGlidePadCheckLoad = ::RegisterWindowMessageW(kGlidePadCheckLoadMessage);

namespace {
// The performance sampler's trace switch, read once.
[[maybe_unused]] const bool g_perfTraceRead = [] {
    rz::SetPerfTraceEnabled(rz::IsPerfLogEnabled());
    return true;
}();
}  // namespace

const UINT g_uMsgVirtualAssistAction =
    ::RegisterWindowMessageW(L"virtualAssistAction{19E05358-A80D-4095-9D2B-F5C9EC992470}");
const UINT g_uMsgFloatData = ::RegisterWindowMessageW(L"floatData{BF9670FF-D4E4-4cea-B015-D756F6DC0C11}");

const UINT g_uMsgLockWeather = ::RegisterWindowMessageW(L"LockWeather{493B4810-0816-4acd-A1CE-016EDF376557}");
// "Toogle" is how the other programs spell it.
const UINT g_uMsgToggleDesktop = ::RegisterWindowMessageW(L"ToogleDesktop_{FDF9F192-3444-4300-85ED-875F3D403E1D}");
const UINT g_uMsgLahuoGlidePad = ::RegisterWindowMessageW(L"LahuoGlidePad{6A552B9B-6ADA-0C52-D469-13C0E52061B4}");
const UINT g_uMsgSmallGlidePad = ::RegisterWindowMessageW(L"SmallGlidePad{BB324D25-6E16-4CA2-8C01-FC45F0E50686}");
const UINT g_uMsgFloatBall = ::RegisterWindowMessageW(L"floatBall{B773221E-E59F-4fae-9094-DBA9310BB894}");
const UINT g_uMsgTipMove = ::RegisterWindowMessageW(L"glidePad{F7E59EA9-A4EF-44b8-A628-E6DB948782E0}");
const UINT g_uMsgTipClosed = ::RegisterWindowMessageW(L"glidePad{2D31B8D6-8A09-4438-AA9B-4948EC224AF4}");
// No braces: the taskbar weather window registers it so.
const UINT g_uMsgTaskbarWeather = ::RegisterWindowMessageW(L"89B97E08-9E17-4e5e-A0D0-2EDC58C1A7A8");
const UINT g_uMsgFloatWeatherNotify = ::RegisterWindowMessageW(L"floatweather{479CC4D4-CB0D-4835-B18E-694B6B0EA3B6}");

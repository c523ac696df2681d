#include "common/perf_trace.h"

#include "common/launch_helpers.h"
#include "common/text.h"
#include "common/win.h"
#include "common/yr_ini.h"

#include <atomic>
#include <cstdarg>
#include <cwchar>

namespace rz {

namespace {

constexpr size_t kSwitchLength = 64;
std::atomic<bool> g_perfTrace{false};

}  // namespace

bool IsPerfLogEnabled() {
    const yr::WinUtils::YRIni ini(GetPerfCfgPath().c_str());
    return IsPerfSwitchOn(ini.ReadString(L"Log", L"enable", L""));
}

bool IsPerfSwitchOn(std::wstring_view value) {
    const std::wstring text(value.substr(0, kSwitchLength));
    if (text.empty()) return false;
    if (EqualsNoCase(text, L"true") || EqualsNoCase(text, L"yes")) return true;
    return std::wcstol(text.c_str(), nullptr, 10) != 0;
}

std::wstring GetPerfCfgPath() {
    // Without a folder the profile functions would look in the Windows folder instead.
    const std::wstring folder = GetExeDir();
    return folder.empty() ? folder : folder + L"data\\kperfcfg.ini";
}

void SetPerfTraceEnabled(bool enabled) { g_perfTrace.store(enabled, std::memory_order_relaxed); }

bool IsPerfTraceEnabled() { return g_perfTrace.load(std::memory_order_relaxed); }

void PerfDebugTrace(const wchar_t* format, ...) {
    if (!format || !IsPerfTraceEnabled()) return;
    va_list args;
    va_start(args, format);
    const std::wstring text = L"[" + FormatV(format, args);
    va_end(args);
    ::OutputDebugStringW(text.c_str());
}

}  // namespace rz

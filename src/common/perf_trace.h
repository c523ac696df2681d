// The debug trace of the performance sampler, switched on by [Log] "enable" in
// data\kperfcfg.ini beside the host executable and read once when the module loads.
#pragma once

#include <string>
#include <string_view>

namespace rz {

// Reads the switch file; see IsPerfSwitchOn.
[[nodiscard]] bool IsPerfLogEnabled();
// Looks at the first 64 characters only: "true" or "yes" in any case, or a non-zero decimal number.
[[nodiscard]] bool IsPerfSwitchOn(std::wstring_view value);
// The host executable's folder + "data\kperfcfg.ini".
[[nodiscard]] std::wstring GetPerfCfgPath();

// The process-wide switch, set at module load.
void SetPerfTraceEnabled(bool enabled);
[[nodiscard]] bool IsPerfTraceEnabled();
// While the switch is on, "[" and the formatted text go to the debugger's output.
void PerfDebugTrace(const wchar_t* format, ...);

}  // namespace rz

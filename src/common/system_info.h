// Facts about the machine and the host process: processor, memory, monitor data, the host
// executable and file versions. A missing value, export or resource gives 0, false or an empty text.
#pragma once

#include "common/win.h"

#include <string>

namespace rz {

// "ProcessorNameString" of the first processor; empty when missing.
[[nodiscard]] std::wstring GetCpuName();
// The first processor's clock in MHz; 0 when missing.
[[nodiscard]] DWORD GetCpuMHz();
// Total physical memory in megabytes; 0 when it cannot be asked.
[[nodiscard]] DWORD GetTotalMemoryMB();
// The "EDID" block of a monitor's device-parameters key into `buffer`, `size` in and out.
// ERROR_SUCCESS, the registry's error, or ERROR_INVALID_DATA when the value is not binary.
LSTATUS ReadMonitorEdid(HKEY deviceParameters, BYTE* buffer, DWORD& size);

// The host executable's full path; empty on failure.
[[nodiscard]] std::wstring GetExeFilePath();
// The host executable's file name in the thread's ANSI code page, for reports.
[[nodiscard]] std::string GetHostExeNameA();

// Appends "\" unless the path already ends in "\" or "/"; an empty path becomes "\".
void AddPathSeparator(std::wstring& path);
// The system folder, ending in "\".
[[nodiscard]] std::wstring GetSystemDirWithSeparator();
// The fixed file version of a file: `high` holds major and minor, `low` build and revision. Both 0
// and false when the file has no version resource.
bool GetFileVersionNumbers(const wchar_t* path, DWORD& high, DWORD& low);

}  // namespace rz

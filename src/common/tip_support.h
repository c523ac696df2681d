// Small questions and records that the tips share with the other parts of the module: whether the
// suite's browser is installed, and 64-bit registry values.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <string>

namespace rz {

// The browser's install folder as its installer records it; empty when it is not installed.
[[nodiscard]] std::wstring GetPalluxBrowserFolder();
// True when the browser's program lies in its install folder, or in "PXBrowser" below it.
[[nodiscard]] bool GetBrowserExePath();
// The browser's program to start: from its install folder, else its program folder, else the
// folder of its uninstaller; empty when none of them holds it.
[[nodiscard]] std::wstring FindBrowserProgram();
// True when every name of the null-terminated list `fileNames` exists in `folder`. A null or
// empty list gives true; an empty folder gives false for any other list, since no name can be
// looked up there.
[[nodiscard]] bool AreFilesInFolder(const std::wstring& folder, const wchar_t* const* fileNames);
// AreFilesInFolder with the browser's install folder.
[[nodiscard]] bool IsPalluxBrowserInstalled(const wchar_t* const* fileNames);

// A REG_QWORD value of an open key. Reading fails unless the value exists with that type and
// eight bytes; `value` is left as it was then.
bool ReadRegQword(HKEY key, const wchar_t* valueName, uint64_t& value);
bool WriteRegQword(HKEY key, const wchar_t* valueName, uint64_t value);

}  // namespace rz

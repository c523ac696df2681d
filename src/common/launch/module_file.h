// Opening a file that lies below the host executable's folder, named by a relative path that may
// come from outside (a page, a pushed message).
#pragma once

#include <string_view>

namespace rz {

// Opens the host's folder + `relativePath` with the shell, shown normally, when it exists there;
// nothing for a path that would leave the folder. True when the shell started it.
bool OpenModuleFile(std::wstring_view relativePath, const wchar_t* parameters);

}  // namespace rz

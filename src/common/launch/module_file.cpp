#include "common/launch/module_file.h"

#include "common/launch_helpers.h"
#include "common/module_path.h"
#include "common/safe_path.h"
#include "common/win.h"

#include <shellapi.h>

namespace rz {

bool OpenModuleFile(std::wstring_view relativePath, const wchar_t* parameters) {
    const std::wstring folder = GetExeDir();
    if (folder.empty()) return false;
    const auto file = ConfinePath(folder, relativePath);
    if (!file || !FileExists(*file)) return false;
    const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", file->c_str(), parameters, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace rz

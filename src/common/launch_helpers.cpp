#include "common/launch_helpers.h"

#include "common/module_path.h"
#include "common/process_util.h"
#include "common/system_info.h"
#include "common/win.h"

namespace rz {

namespace {

constexpr const wchar_t* kCleanerTool = L"ferrault.exe";
// ShellExecute answers a value above this on success, an error code otherwise.
constexpr INT_PTR kShellExecuteFailureLimit = 32;

}  // namespace

bool LaunchCleanerTool(const wchar_t* arguments) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    ::PathRemoveFileSpecW(path);
    if (!::PathAppendW(path, kCleanerTool)) return false;
    const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", path, arguments, nullptr, SW_SHOW));
    return result > kShellExecuteFailureLimit;
}

bool RunCommandLine(const wchar_t* exePath, const wchar_t* arguments) { return RunProcess(exePath, arguments); }

std::wstring GetExeDirWithSeparator() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return GetDirOfPathWithSeparator(std::wstring_view(path, length));
}

std::wstring GetDirOfPathWithSeparator(std::wstring_view path) {
    std::wstring folder(path.substr(0, MAX_PATH - 1));
    const size_t slash = folder.rfind(L'\\');
    if (slash != std::wstring::npos) folder.resize(slash);
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring GetExeDir() { return GetDirOfPath(GetExeFilePath()); }

}  // namespace rz

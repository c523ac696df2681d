#include "glidepad/menu/menu_launch.h"

#include "common/handle.h"
#include "common/launch/env_path.h"
#include "common/module_path.h"
#include "common/path_within.h"
#include "common/process_util.h"
#include "common/text.h"
#include "common/win.h"
#include "glidepad/menu/menu_rows.h"

#include <shellapi.h>

#include <vector>

namespace menu {

namespace {

constexpr wchar_t kCleaner[] = L"Drennick.exe";
constexpr wchar_t kFeedbackTool[] = L"Corrisk.exe";
constexpr wchar_t kScreenshotTool[] = L"Quenlow.exe";
constexpr wchar_t kAssistantFolder[] = L"cef";
constexpr wchar_t kAssistantProgram[] = L"app\\assistant\\Corbanel.exe";

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

MenuLaunch MenuLaunchOf(int command, const MenuFolders& f, const FileProbe& exists) {
    using How = MenuLaunch::How;
    const bool installed = !f.installDir.empty();
    const std::wstring cleaner = f.installDir + kCleaner;
    switch (command) {
        case kTrashClean:
            return {How::Shell, f.exeDir + kCleaner, L"/lite_trash /src:102"};
        case kSettings:
            if (installed) return {How::Shell, cleaner, L"-Setting_SpeedBall"};
            break;
        case kFeedback:
            if (installed && exists(f.installDir + kFeedbackTool))
                return {How::ShellHidden, f.installDir + kFeedbackTool, L"/from:smallglidepad"};
            break;
        case kScreenshot:
            if (exists(f.exeDir + kScreenshotTool)) return {How::Shell, f.exeDir + kScreenshotTool, L"glidepadmenu"};
            break;
        case kPrivacyClean:
            if (installed)
                return {How::Process, cleaner, rz::Format(L"/tarn:Sallowby /src:%d /tarnfrom:%d /scan:1", 50, 1095)};
            break;
        case kDiskSlimming:
            if (installed)
                return {How::Process, cleaner, rz::Format(L"/tarn:system_slim /from:%d /tarnfrom:%d", 32, 1096)};
            break;
        case kAiWriting:
            if (installed && exists(cleaner))
                return {How::Process, cleaner, L" /Dremmit.exe  /from:15 /pid:35 /tarnfrom:2297"};
            break;
        default:
            break;
    }
    return {};
}

std::wstring FeedbackForumUrl(std::wstring_view baseUrl) {
    if (baseUrl.empty()) return {};
    std::wstring url(baseUrl);
    if (url.back() == L'/') url.pop_back();
    return url + L"/forum-6412-1.html?velm2011_drennick";
}

bool StartMenuLaunch(const MenuLaunch& launch) {
    switch (launch.how) {
        case MenuLaunch::How::Shell:
        case MenuLaunch::How::ShellHidden: {
            const int show = launch.how == MenuLaunch::How::Shell ? SW_SHOWNORMAL : SW_HIDE;
            const auto result = reinterpret_cast<INT_PTR>(
                ::ShellExecuteW(nullptr, L"open", launch.program.c_str(), launch.arguments.c_str(), nullptr, show));
            return result > 32;
        }
        case MenuLaunch::How::Process:
            return rz::RunProcess(launch.program.c_str(), launch.arguments.c_str());
        case MenuLaunch::How::None:
            break;
    }
    return false;
}

std::wstring PathWithFolderInFront(std::wstring_view path, std::wstring_view folder) {
    for (const std::wstring& entry : rz::SplitPathList(path))
        if (entry.size() == folder.size() && rz::EqualsNoCase(entry, folder)) return std::wstring(path);
    return rz::Format(L"%s;%s", std::wstring(folder).c_str(), std::wstring(path).c_str());
}

bool RunAssistantSettings(const std::wstring& installDir, const std::wstring& arguments) {
    if (installDir.empty()) return false;
    const std::wstring cef = rz::NormalizePath(installDir, kAssistantFolder);
    const std::wstring program = rz::NormalizePath(installDir, kAssistantProgram);
    if (cef.empty() || program.empty() || !IsFolder(cef) || !rz::FileExists(program)) return false;
    std::wstring commandLine = rz::Format(L"\"%s\" %s", program.c_str(), arguments.c_str());

    std::wstring path;
    if (const DWORD size = ::GetEnvironmentVariableW(L"Path", nullptr, 0)) {
        std::vector<wchar_t> buffer(size);
        const DWORD length = ::GetEnvironmentVariableW(L"Path", buffer.data(), size);
        if (length < size) path.assign(buffer.data(), length);
    }
    const std::wstring wanted = PathWithFolderInFront(path, cef);
    if (wanted != path) ::SetEnvironmentVariableW(L"Path", wanted.c_str());

    rz::KEnvBlockPtr environment = rz::KEnvBlockPtr::Current();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                          environment.get(), nullptr, &startup, &process))
        return false;
    rz::UniqueHandle thread(process.hThread), handle(process.hProcess);
    return true;
}

}  // namespace menu

#include "publish/virtualassist/assistant_launcher.h"

#include "common/handle.h"
#include "common/launch/env_path.h"
#include "common/module_path.h"
#include "common/process_util.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/text.h"
#include "common/win.h"

#include <shellapi.h>

namespace rz {

namespace {

constexpr wchar_t kMainProgram[] = L"drennick.exe";
constexpr wchar_t kAssistantFolder[] = L"app\\assistant";
constexpr wchar_t kAssistantProgram[] = L"app\\assistant\\mirelo.exe";
constexpr wchar_t kSettingProgram[] = L"app\\assistant\\corbanel.exe";
constexpr wchar_t kPetsKey[] = L"Software\\Halvora\\assistant\\pets";
constexpr wchar_t kPenNowPopTable[] = L"velm_pennow_pop:8036 poptype:byte action:byte ver:byte";

bool StartMainProgram(const AssistantStart& start) {
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", start.program.c_str(), start.parameters.c_str(), nullptr, SW_HIDE));
    return result > 32;
}

bool StartAssistant(AssistantStart start) {
    EnsureFolderOnProcessPath(start.folder);
    const KEnvBlockPtr environment = KEnvBlockPtr::Current();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, start.commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                          environment.get(), nullptr, &startup, &process))
        return false;
    UniqueHandle thread(process.hThread), handle(process.hProcess);
    return true;
}

}  // namespace

AssistantRequest AssistantRequestFromBall(int mainShow, int roleShow, std::wstring_view from) {
    const std::wstring source(from);
    AssistantRequest request;
    request.arguments = mainShow != 0
                            ? Format(L"-from=%s -main_show=%d -role_show=%d", source.c_str(), mainShow, roleShow)
                            : Format(L"-preload -from=%s -role_show=%d", source.c_str(), roleShow);
    request.preload = roleShow == 0;
    request.viaMain = from != L"smallglidepad" && from != L"smallglidepadinit";
    return request;
}

AssistantStart PlanAssistantStart(const AssistantRequest& request, const std::wstring& suite, const FileProbe& exists,
                                  const RunningProbe& running) {
    using How = AssistantStart::How;
    AssistantStart start;
    if (suite.empty()) return start;
    if (request.viaMain && !request.preload) {
        const std::wstring main = suite + kMainProgram;
        if (!exists(main)) return start;
        start.how = How::MainProgram;
        start.program = main;
        start.parameters = Format(L"/open_assist/assist_param:%s", request.arguments.c_str());
        return start;
    }
    const std::wstring program = suite + kAssistantProgram;
    if (!exists(program)) return start;
    // A preload only prepares an assistant that is already up; it never starts one.
    if (request.preload && !running(program)) return start;
    start.how = How::Assistant;
    start.program = program;
    start.commandLine = Format(L"\"%s\" %s", program.c_str(), request.arguments.c_str());
    start.folder = suite + kAssistantFolder;
    return start;
}

bool LaunchAssistant(const std::wstring& arguments, bool preload, bool viaMain) {
    const AssistantStart start = PlanAssistantStart(
        {arguments, preload, viaMain}, GetSuiteInstallDir(), [](const std::wstring& path) { return FileExists(path); },
        [](const std::wstring& path) { return IsProcessPathRunning(path.c_str()); });
    switch (start.how) {
        case AssistantStart::How::MainProgram:
            return StartMainProgram(start);
        case AssistantStart::How::Assistant:
            return StartAssistant(start);
        case AssistantStart::How::None:
            break;
    }
    return false;
}

bool LaunchAssistantFromBall(int mainShow, int roleShow, const wchar_t* from) {
    const AssistantRequest request = AssistantRequestFromBall(mainShow, roleShow, from ? from : L"");
    return LaunchAssistant(request.arguments, request.preload, request.viaMain);
}

AssistantRequest AssistantCloseRequest() { return {L"-preload -close_assist", true, false}; }

AssistantRequest AssistantExitRequest() { return {L"-permission_name=assistant -exit", true, false}; }

bool CloseAssistant() {
    const AssistantRequest request = AssistantCloseRequest();
    return LaunchAssistant(request.arguments, request.preload, request.viaMain);
}

bool ExitAssistant() {
    const AssistantRequest request = AssistantExitRequest();
    return LaunchAssistant(request.arguments, request.preload, request.viaMain);
}

bool IsAssistantSettingInstalled() { return IsAssistantSettingInstalled(GetSuiteInstallDir()); }

bool IsAssistantSettingInstalled(const std::wstring& suite) {
    return !suite.empty() && FileExists(suite + kSettingProgram);
}

int IsPetPanelShown() {
    KRegKey key;
    DWORD shown = 0;
    if (!key.OpenExisting(HKEY_CURRENT_USER, kPetsKey, KEY_READ) || !key.QueryDWORD(L"panel_show", shown)) return 0;
    return static_cast<int>(shown);
}

void ReportPenNowPop(int popType, int action, int ver) {
    KTelvoNoQarnFileWrap record;
    telvo::ITypedRecord* columns = record.SetTable(kPenNowPopTable) ? record.Interface() : nullptr;
    if (!columns) return;
    columns->AddInt(L"poptype", popType);
    columns->AddInt(L"action", action);
    columns->AddInt(L"ver", ver);
    columns->Write(0);
}

}  // namespace rz

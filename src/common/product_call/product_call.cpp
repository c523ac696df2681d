#include "common/product_call/product_call.h"

#include "common/cmd_line_parser.h"
#include "common/launch/env_path.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/product_call/product_reports.h"
#include "common/settings_store.h"
#include "common/win.h"

#include <cstdint>
#include <cstdlib>

namespace rz {

namespace KCallProduct {

namespace {

constexpr uint32_t kUpdateResultDeliveryMs = 100;

}  // namespace

void __stdcall KProductCallBase::OnFinished(const wchar_t* /*task*/, int success) {
    if (success && m_runAfterDownload) Run();
}

void __stdcall KProductCallBase::OnProgress(const wchar_t* /*task*/, int /*value*/) {}

void __stdcall KProductCallBase::OnFinished2(const wchar_t* task, int success, int /*extra*/) {
    OnFinished(task, success);
}

void __stdcall KProductCallBase::OnProgress2(const wchar_t* task, int value) { OnProgress(task, value); }

bool KProductCallBase::NeedsDownload() const {
    for (const auto& module : m_item.modules) {
        if (!FileExists(m_item.installFolder + module)) return true;
    }
    return false;
}

int KCmnExeProductCall::Run() {
    CCmdLineParser parameters;
    parameters.Parse(m_call.parameters.c_str());
    // The program that asked for the product hears that its download finished.
    if (parameters.HasKey(L"msgsender")) {
        KPellixIpcCall event(nullptr);
        event.SetString(L"name", L"downloader");
        event.SetString(L"msg", L"finish");
        event.Fire(L"UpdateFileResult", 1);
        event.WaitDelivered(kUpdateResultDeliveryMs);
    }
    if (parameters.HasKey(L"noruntool")) return kRunNotWanted;

    const std::wstring exePath =
        m_item.installFolder + (m_call.exeOverride.empty() ? m_item.mainexe : m_call.exeOverride);
    const bool tracked = IsTrackedDefragStart(exePath, m_call.parameters);
    auto step = [&](int number, int errorCode) {
        if (tracked) ReportTaskStep(number, errorCode, kDefragTaskId);
    };
    step(kStepStarting, 0);
    if (!FileExists(exePath)) {
        step(kStepExeMissing, 0);
        return kRunExeMissing;
    }

    const std::wstring suiteFolder = GetSuiteInstallDir();
    if (suiteFolder.empty()) {
        step(kStepStartFailed, E_INVALIDARG);
        return kRunStartFailed;
    }
    std::wstring commandLine = ProductCommandLine(exePath, m_call.parameters);
    EnsureFolderOnProcessPath(suiteFolder);

    const KEnvBlockPtr environment = KEnvBlockPtr::Current();
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                          environment.get(), nullptr, &startup, &process)) {
        step(kStepStartFailed, static_cast<int>(::GetLastError()));
        return kRunStartFailed;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    step(kStepStarted, 0);
    if (parameters.HasKey(L"install_from")) {
        const wchar_t* from = parameters.GetValue(L"from");
        ReportProductInstall(m_item.index, m_item.subindex, exePath, from ? _wtoi(from) : 0);
    }
    return kRunStarted;
}

}  // namespace KCallProduct

std::wstring ProductCommandLine(std::wstring_view exePath, std::wstring_view parameters) {
    std::wstring commandLine = L"\"";
    commandLine += exePath;
    commandLine += L"\" ";
    commandLine += parameters;
    return commandLine;
}

}  // namespace rz

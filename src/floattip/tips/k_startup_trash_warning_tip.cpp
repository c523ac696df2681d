#include "floattip/tips/k_startup_trash_warning_tip.h"

#include "common/ball_clients.h"
#include "common/ini/ini_wrap_ex.h"
#include "common/ini/profile_ini.h"
#include "common/launch_helpers.h"
#include "common/module_path.h"
#include "common/reg_key.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kAllTipsType = 41;
constexpr int kCleanCommandNumber = 106;
constexpr wchar_t kCleanerSettings[] = L"/src:11 /set:setting,startup";
constexpr wchar_t kTimestampKey[] = L"SOFTWARE\\Halvora\\Antivirus";
constexpr wchar_t kTimestampValue[] = L"KStartupTrashWarningTipTimestamp";
constexpr wchar_t kAbTestSection[] = L"startup_trash_warning_tip";
constexpr wchar_t kRecord[] =
    L"velm_clear_starup_poop:4697 action:byte scantime:int testtype:byte rubbishsize:int runtime:int "
    L"settingtip:bit checkbox:bit ver:byte scene:byte";
constexpr int kRecordVersion = 15;
constexpr int kRecordScene = 1;

KStartupTrashWarningTip* TrashTipOf(HSQUIRRELVM vm) { return dynamic_cast<KStartupTrashWarningTip*>(rz::XrWinOf(vm)); }

SQInteger NativeGetConfigureData(HSQUIRRELVM vm) {
    KStartupTrashWarningTip* tip = TrashTipOf(vm);
    if (!tip) return 0;
    tip->FillConfigureData(vm);
    return 1;
}

SQInteger NativeClickWarningReport(HSQUIRRELVM) { return 0; }

SQInteger NativeClickBall(HSQUIRRELVM vm) {
    if (KStartupTrashWarningTip* tip = TrashTipOf(vm)) tip->ClickBall();
    return 0;
}

SQInteger NativeClickViewMore(HSQUIRRELVM vm) {
    if (KStartupTrashWarningTip* tip = TrashTipOf(vm)) tip->ClickViewMore();
    return 0;
}

SQInteger NativeClickSetBtn(HSQUIRRELVM vm) {
    if (KStartupTrashWarningTip* tip = TrashTipOf(vm)) tip->ClickSettings();
    return 0;
}

SQInteger NativeClickRecentNoRemindBtn(HSQUIRRELVM vm) {
    if (KStartupTrashWarningTip* tip = TrashTipOf(vm)) tip->ClickNotRecently();
    return 0;
}

std::wstring ModuleData(const wchar_t* file) { return rz::GetModuleDir(rz::GetCurrentModule()) + L"data\\" + file; }

int ParamInt(pellix::IParamBag* param, const wchar_t* name) { return param ? param->GetInt(name, 0) : 0; }

std::wstring ParamText(pellix::IParamBag* param, const wchar_t* name) {
    const wchar_t* text = param ? param->GetString(name, L"") : nullptr;
    return text ? text : L"";
}

}  // namespace

int64_t StartupTrashTimestampNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

KStartupTrashWarningTip::KStartupTrashWarningTip() : KSysOptTipBase(L"res:///startup_trash_main.svg", -1) {}

void KStartupTrashWarningTip::OnCreate() {
    KIniWrapEx texts;
    texts.LoadFile(ModuleData(L"stuptswarntp.ini").c_str(), rz::ini::kIniUtf16);
    const std::vector<StartupTrashTipText> variants = ReadStartupTrashTexts(texts);
    const int fixed = _wtoi(texts.GetString(L"common", L"abtest", L"-1"));

    KProfileIni abTest;
    abTest.SetPath(ModuleData(L"kvelmabtest.ini").c_str(), false);
    const int stored = static_cast<int>(abTest.GetInt64(kAbTestSection, L"result", kStartupTrashNoTest));
    ::srand(static_cast<unsigned>(_time64(nullptr)));
    const StartupTrashTestChoice choice =
        ChooseStartupTrashTest(fixed, stored, variants.size(), static_cast<unsigned>(::rand()));
    if (choice.store) abTest.SetInt(kAbTestSection, L"result", choice.testType);
    m_testType = choice.testType;
    m_text = ShownStartupTrashText(variants, m_testType);
    m_text.sizeText = ParamText(Param(), L"TrashSizeForUI");
}

int KStartupTrashWarningTip::Show(int x, int y, int show) {
    m_userCloseReason = kSysOptClosedOther;  // the pop centre's close code 3
    m_reportAction = kTrashActionShown;
    m_showStarted = true;
    SetCloseInfoInt(L"showed", 1);
    return KSysOptTipBase::Show(x, y, show);
}

void KStartupTrashWarningTip::OnPageReady() {
    BeginAllTipsRecord(kAllTipsType);
    m_records.c.hide = rz::GetBallHideStatus();
    KSysOptTipBase::OnPageReady();
}

int KStartupTrashWarningTip::Close() {
    if (!m_closing) WriteReport();
    return KSysOptTipBase::Close();
}

void KStartupTrashWarningTip::OnUserClose() {
    m_reportAction = kTrashActionClose;
    m_userCloseReason = kSysOptClosedByButton;
    KSysOptTipBase::OnUserClose();
}

void KStartupTrashWarningTip::OnCloseNow() { rz::CallScript(GetVM(), L"OnCloseBySetting"); }

void KStartupTrashWarningTip::CloseWith(int action, int closeReason) {
    m_reportAction = action;
    m_userCloseReason = closeReason;
}

void KStartupTrashWarningTip::ClickBall() {
    if (m_closing) return;
    CloseWith(kTrashActionBall, kSysOptClosedByBall);
    RunCleanCommand();
    Close();
}

void KStartupTrashWarningTip::ClickViewMore() {
    if (m_closing) return;
    CloseWith(kTrashActionViewMore, kSysOptClosedByMainButton);
    RunCleanCommand();
    Close();
}

void KStartupTrashWarningTip::ClickSettings() {
    if (m_closing) return;
    CloseWith(kTrashActionSettings, kSysOptClosedByMainButton);
    rz::LaunchCleanerTool(kCleanerSettings);
    Close();
}

void KStartupTrashWarningTip::ClickNotRecently() {
    if (m_closing) return;
    CloseWith(kTrashActionNotRecently, kSysOptClosedByMainButton);
    rz::KRegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, kTimestampKey, false)) {
        const int64_t now = StartupTrashTimestampNow();
        ::RegSetValueExW(key.Get(), kTimestampValue, 0, REG_QWORD, reinterpret_cast<const BYTE*>(&now), sizeof(now));
    }
    Close();
}

void KStartupTrashWarningTip::RunCleanCommand() {
    const std::wstring command = FormatCleanCommand(ParamText(Param(), L"CmdFmtForClean"), kCleanCommandNumber);
    rz::LaunchCleanerTool(command.c_str());
}

void KStartupTrashWarningTip::WriteReport() {
    KTelvoNoQarnFileWrap record;
    if (!record.SetTable(kRecord) || !record.Interface()) return;
    telvo::ITypedRecord* r = record.Interface();
    r->AddInt(L"action", m_reportAction);
    r->AddInt(L"scantime", ParamInt(Param(), L"ScanTime"));
    r->AddInt(L"testtype", m_testType);
    r->AddInt(L"rubbishsize", ParamInt(Param(), L"RubbishSize"));
    r->AddInt(L"runtime", ParamInt(Param(), L"RunTime"));
    r->AddInt(L"settingtip", 0);
    r->AddInt(L"checkbox", 0);
    r->AddInt(L"ver", kRecordVersion);
    r->AddInt(L"scene", kRecordScene);
    r->Write(0);
}

void KStartupTrashWarningTip::FillConfigureData(HSQUIRRELVM vm) {
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableSlot(vm, L"strAnimImgFileName", m_text.animImage);
    rz::xr::SetScriptTableSlot(vm, L"strPreDescriptionText", m_text.preDescription);
    rz::xr::SetScriptTableSlot(vm, L"strTrashSizeText", m_text.sizeText);
    rz::xr::SetScriptTableSlot(vm, L"strSufixDescriptionText", m_text.sufixDescription);
    rz::xr::SetScriptTableSlot(vm, L"strButtonText", m_text.buttonText);
}

void KStartupTrashWarningTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    // The base's natives first: the buttons below take their names over for this tip.
    KSysOptTipBase::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"cpp_GetConfigureData", &NativeGetConfigureData},
        {L"cppwt_ClickWarningAutoHideTipReport", &NativeClickWarningReport},
        {L"CppClickBall", &NativeClickBall},
        {L"CppClickViewMore", &NativeClickViewMore},
        {L"CppClickSetBtn", &NativeClickSetBtn},
        {L"CppClickRecentNoRemindBtn", &NativeClickRecentNoRemindBtn},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

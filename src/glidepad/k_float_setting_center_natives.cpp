// The settings centre's natives, and the feedback form and records they lead to.
#include "common/ball_commands.h"
#include "common/glidepad_settings.h"
#include "common/module_path.h"
#include "common/os_version.h"
#include "common/system_info.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "glidepad/ball_record.h"
#include "glidepad/k_float_setting_center.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

namespace {

constexpr wchar_t kEmptyQuestionHint[] = L"你真的没有要说的吗？";
constexpr COLORREF kWarningRed = RGB(255, 0, 0);
constexpr wchar_t kCloseReasonRecord[] =
    L"velm_ball_close1:4801 from_:byte zhanpingmu:byte buhaokan:byte tixingduo:byte qitawenti:byte results:byte "
    L"ver:byte cpu:string cpufrequency:string cpuuse:byte memory:string memoryuse:byte mode:byte test:byte "
    L"skin_id:string";
constexpr wchar_t kTerseRecord[] = L"velm_ball_everclosenew:5880 from_:byte click:byte ver:byte style:byte";
// Vista and later.
constexpr DWORD kXpLaterMajor = 6;
constexpr POINT kContactPopupOffset{99, 225};

KFloatSettingCenter* CenterOf(HSQUIRRELVM vm) { return dynamic_cast<KFloatSettingCenter*>(rz::XrWinOf(vm)); }

template <void (KFloatSettingCenter::*kAction)()>
SQInteger ActionNative(HSQUIRRELVM vm) {
    if (KFloatSettingCenter* self = CenterOf(vm)) (self->*kAction)();
    return 0;
}

SQInteger MenuItemNative(HSQUIRRELVM vm) {
    if (KFloatSettingCenter* self = CenterOf(vm)) self->OnMenuItem(int(rz::xr::ArgInt(vm, 2)));
    return 0;
}

SQInteger SettingInfoNative(HSQUIRRELVM vm) {
    KFloatSettingCenter* self = CenterOf(vm);
    if (!self) return 0;
    const SettingInfo& i = self->Info();
    rz::xr::NewTable(vm);
    const std::pair<const wchar_t*, int> values[] = {
        {L"bGlidePadShow", i.bGlidePadShow},
        {L"bGameAccelerate", i.bGameAccelerate},
        {L"bAutoHide", i.bAutoHide},
        {L"bTopMost", i.bTopMost},
        {L"bGlidePadPlus", i.bGlidePadPlus},
        {L"bNewMessage", i.bNewMessage},
        {L"nSkinType", i.nSkinType},
        {L"bTodayRemind", i.bTodayRemind},
        {L"bTomorrowRemind", i.bTomorrowRemind},
        {L"bYujingRemind", i.bYujingRemind},
        {L"bMobileConnect", i.bMobileConnect},
        {L"bPushInfo", i.bPushInfo},
        {L"bPopNews", i.bPopNews},
        {L"bShowFootball", i.bShowFootball},
        {L"nShowType", i.nShowType},
        {L"bShowMobile", i.bShowMobile},
        {L"bTopMostDisable", i.bTopMostDisable},
    };
    for (const auto& [name, value] : values) rz::xr::SetScriptTableInt(vm, name, value);
    return 1;
}

SQInteger CurTabNative(HSQUIRRELVM vm) {
    KFloatSettingCenter* self = CenterOf(vm);
    if (!self) return 0;
    rz::xr::PushInteger(vm, self->CurTab());
    return 1;
}

SQInteger ContactBtnNative(HSQUIRRELVM vm) {
    if (KFloatSettingCenter* self = CenterOf(vm)) self->OnContactBtn(self->GetHwnd());
    return 0;
}

SQInteger CloseSmallGlidePadNative(HSQUIRRELVM) {
    rz::WriteBallShowSetting(0);
    return 0;
}

SQInteger CloseTrayMenuNative(HSQUIRRELVM vm) {
    if (KFloatSettingCenter* self = CenterOf(vm); self && self->GetHwnd())
        ::PostMessageW(self->GetHwnd(), KFloatSettingCenter::kMsgDestroy, 0, 0);
    return 0;
}

// The press point comes with the call when the page knows it; else it is where the cursor is.
SQInteger MouseDownNative(HSQUIRRELVM vm) {
    KFloatSettingCenter* self = CenterOf(vm);
    if (!self || !self->GetHwnd()) return 0;
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(self->GetHwnd(), &at);
    at.x = LONG(rz::xr::ArgInt(vm, 2, at.x));
    at.y = LONG(rz::xr::ArgInt(vm, 3, at.y));
    self->StartDrag(at);
    return 0;
}

SQInteger OpenBallSettingNative(HSQUIRRELVM) {
    const std::wstring program = rz::GetModuleDir(nullptr) + L"Drennick.exe";
    ::ShellExecuteW(nullptr, L"open", program.c_str(), L"-Setting_SpeedBall", nullptr, SW_SHOWNORMAL);
    return 0;
}

SQInteger ReportNoFmtNative(HSQUIRRELVM vm) {
    if (KFloatSettingCenter* self = CenterOf(vm)) self->ReportCloseReason(rz::xr::ArgString(vm, 3));
    return 0;
}

SQInteger ReportTerseNative(HSQUIRRELVM vm) {
    if (KFloatSettingCenter* self = CenterOf(vm))
        self->ReportTerseConfirm(int(rz::xr::ArgInt(vm, 2)), int(rz::xr::ArgInt(vm, 3)));
    return 0;
}

SQInteger IsXpLaterNative(HSQUIRRELVM vm) {
    const auto facts = rz::QueryOsVersion();
    rz::xr::PushBool(vm, facts && facts->major >= kXpLaterMajor);
    return 1;
}

}  // namespace

void KFloatSettingCenter::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KXrWin::RegisterScriptFunctions(vm);
    FillMenuHandlers();
    static constexpr rz::xr::Native kNatives[] = {
        {L"cppClose", &ActionNative<&KFloatSettingCenter::Close>},
        {L"cppOnMenuItem", &MenuItemNative},
        {L"cppGetSettingInfo", &SettingInfoNative},
        {L"cppGetCurTab", &CurTabNative},
        {L"cppBtnOk", &ActionNative<&KFloatSettingCenter::OnBtnOk>},
        {L"cppShinkHide", &ActionNative<&KFloatSettingCenter::OnShrinkHide>},
        {L"OnContactBtn", &ContactBtnNative},
        {L"cppCloseForever", &ActionNative<&KFloatSettingCenter::OnCloseForever>},
        {L"cppOnOtherReasonButtonDown", &ActionNative<&KFloatSettingCenter::OnOtherReasonButtonDown>},
        {L"cppOnCloseFeedBack", &ActionNative<&KFloatSettingCenter::HideEdits>},
        {L"cppOnSendBtn", &ActionNative<&KFloatSettingCenter::OnSendBtn>},
        {L"cppCloseSmallGlidePad", &CloseSmallGlidePadNative},
        {L"cppCloseTrayMenu", &CloseTrayMenuNative},
        {L"cppMouseDown", &MouseDownNative},
        {L"CppShowSkinCenter", &ActionNative<&KFloatSettingCenter::ShowBallSkinCenter>},
        {L"cppOpenBallSetting", &OpenBallSettingNative},
        {L"cppReportNoFmtTelvo", &ReportNoFmtNative},
        {L"cppReportTerseConfirmDlg", &ReportTerseNative},
        {L"CppIsXpLater", &IsXpLaterNative},
        {L"cppCloseBallRemind", &ActionNative<&KFloatSettingCenter::OnCloseBallRemind>},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

void KFloatSettingCenter::OnContactBtn(HWND parent) {
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const POINT at{window.left + kContactPopupOffset.x, window.top + kContactPopupOffset.y};
    if (!m_contactPopup.GetHwnd() || !::IsWindow(m_contactPopup.GetHwnd())) {
        // Made hidden, and shown as at every later press.
        if (!m_contactPopup.Open(parent, at)) return;
    } else {
        ::SetWindowPos(m_contactPopup.GetHwnd(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    m_contactPopup.ShowWindow(TRUE);
}

void KFloatSettingCenter::OnSendBtn() {
    const std::wstring question = QuestionEdit().GetText();
    // The contact is read as the kind the pop-up chose; nothing is sent by the module itself.
    const std::wstring contact = ContactEdit().GetText();
    (void)contact;
    if (question.empty()) {
        rz::CallScript(m_hVM, L"svg_QuestionEditFlicker");
        QuestionEdit().SetHint(kEmptyQuestionHint, kWarningRed);
        ::InvalidateRect(QuestionEdit().TipEdit().GetHwnd(), nullptr, TRUE);
        return;
    }
    HideEdits();
    rz::CallScript(m_hVM, L"GotoResultPage");
}

void KFloatSettingCenter::OnOtherReasonButtonDown() {
    Close();
    const std::wstring program = rz::GetModuleDir(nullptr) + L"Corrisk.exe";
    ::ShellExecuteW(nullptr, L"open", program.c_str(), L"/from:15", nullptr, SW_HIDE);
}

void KFloatSettingCenter::ReportCloseReason(const std::wstring& pageValues) {
    const std::wstring values = rz::Format(
        L"%s&cpu=%s&cpufrequency=%d&cpuuse=%d&memory=%d&memoryuse=%d&ver=6&mode=%d&test=%d&skin_id=%s",
        pageValues.c_str(), rz::GetCpuName().c_str(), int(rz::GetCpuMHz()), m_ball ? m_ball->GetCpuLoad() : 0,
        int(rz::GetTotalMemoryMB()), m_ball ? m_ball->GetMemoryLoad() : 0, m_ball ? m_ball->GetUserSceneMode() : 0,
        rz::GetGlidePadAbResult(), KAutoSkinChanger::Instance().GetCurrentSkinId().c_str());
    KTelvoNoQarnFileWrap record;
    telvo::ITypedRecord* columns = record.SetTable(kCloseReasonRecord) ? record.Interface() : nullptr;
    if (!columns) return;
    columns->SetValues(values.c_str());
    columns->Write(0);
}

void KFloatSettingCenter::ReportTerseConfirm(int click, int style) {
    rz::BallRecord()
        .Int(L"from_", m_fromInt)
        .Int(L"click", click)
        .Int(L"ver", 2)
        .Int(L"style", style)
        .WriteTyped(kTerseRecord);
}

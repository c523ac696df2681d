#include "floattip/k_sys_opt_tip_base.h"

#include "common/pop/pop_cfg.h"
#include "common/pop/pop_client_warp.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "floattip/tip_messages.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <algorithm>

namespace {

constexpr wchar_t kNoShowSection[] = L"no_show_anymore";

KSysOptTipBase* SysOptTipOf(HSQUIRRELVM vm) { return dynamic_cast<KSysOptTipBase*>(rz::XrWinOf(vm)); }

SQInteger NativeGetConfigureData(HSQUIRRELVM vm) {
    KSysOptTipBase* tip = SysOptTipOf(vm);
    if (!tip) return 0;
    tip->FillConfigureData(vm);
    return 1;
}

SQInteger NativeClickBall(HSQUIRRELVM vm) {
    if (KSysOptTipBase* tip = SysOptTipOf(vm)) tip->ClickWithReason(kSysOptClosedByBall, true);
    return 0;
}

SQInteger NativeClickMainBtn(HSQUIRRELVM vm) {
    if (KSysOptTipBase* tip = SysOptTipOf(vm)) tip->ClickWithReason(kSysOptClosedByMainButton, true);
    return 0;
}

SQInteger NativeClickCloseBtn(HSQUIRRELVM vm) {
    if (KSysOptTipBase* tip = SysOptTipOf(vm)) tip->ClickWithReason(kSysOptClosedByButton, false);
    return 0;
}

SQInteger NativeClickCloseForever(HSQUIRRELVM vm) {
    if (KSysOptTipBase* tip = SysOptTipOf(vm)) tip->CloseForever();
    return 0;
}

SQInteger NativeClickRememberOperationCheckBox(HSQUIRRELVM vm) {
    if (KSysOptTipBase* tip = SysOptTipOf(vm)) tip->SetRememberOperation(rz::xr::ArgBool(vm, 2, false));
    return 0;
}

SQInteger NativeDoSpeedUp(HSQUIRRELVM vm) {
    if (KSysOptTipBase* tip = SysOptTipOf(vm)) tip->StartOptimise();
    return 0;
}

}  // namespace

int SysOptPopCloseCode(int closeReason) {
    switch (closeReason) {
        case kSysOptClosedOther:
            return 3;
        case kSysOptClosedByButton:
            return 2;
        case kSysOptClosedByMainButton:
        case kSysOptClosedByBall:
            return 1;
        case kSysOptClosedForever:
            return 4;
        default:
            return 0;
    }
}

bool IsSysOptOptimiseChoice(int closeReason) {
    return closeReason == kSysOptClosedByMainButton || closeReason == kSysOptClosedByBall;
}

std::wstring SoftIconFilePath(const std::wstring& moduleFolder, int softId) {
    return rz::Format(L"%sdata\\softicon\\softicon48\\%d.png", moduleFolder.c_str(), softId);
}

SysOptCloseSteps DecideSysOptClose(bool shown, int closeReason, int recordClick, bool remember) {
    SysOptCloseSteps steps;
    steps.notifyPopCentre = shown;
    steps.popCloseCode = SysOptPopCloseCode(closeReason);
    steps.decline = !IsSysOptOptimiseChoice(closeReason);
    // A tip closed before it was shown has no reason of its own; its record keeps 0.
    steps.recordClick = recordClick != 0 ? recordClick : std::max(closeReason, 0);
    steps.recordCheckbox = remember ? 2 : 1;
    return steps;
}

KSysOptTipBase::KSysOptTipBase(std::wstring page, int defaultPriority)
    : KRoundCardTipBase(std::move(page), defaultPriority) {}

int KSysOptTipBase::Show(int x, int y, int show) {
    m_shown = false;
    m_userCloseReason = kSysOptClosedOther;
    m_closing = false;
    m_rememberOperation = false;
    m_paramsValid = LoadTipParam();
    KOptPopCfg::Instance().IncTodayPopCount(GetNameW());
    return KRoundCardTipBase::Show(x, y, show);
}

int KSysOptTipBase::Close() {
    if (!m_closing) {
        m_closing = true;
        const SysOptCloseSteps steps =
            DecideSysOptClose(m_shown, m_userCloseReason, m_records.c.click, m_rememberOperation);
        if (steps.notifyPopCentre) EndShownAtPopCentre(GetPopId(), steps.popCloseCode);
        if (steps.decline) DeclineOptimise();
        m_records.c.click = steps.recordClick;
        m_records.c.checkbox = steps.recordCheckbox;
        rz::NotifyBallHideLock(0, RECT{}, GetNameW());
    }
    return KRoundCardTipBase::Close();
}

void KSysOptTipBase::OnPageReady() {
    KRoundCardTipBase::OnPageReady();
    m_pageNotReady = 0;
    if (!m_paramsValid) {
        Close();
        return;
    }
    ShowBesideBall(GetPopId());
}

void KSysOptTipBase::ClickWithReason(int closeReason, bool followUp) {
    m_userCloseReason = closeReason;
    Close();
    if (followUp) OnAfterClickAction();
}

void KSysOptTipBase::CloseForever() {
    m_userCloseReason = kSysOptClosedForever;
    KOptPopCfg::Instance().PopData().SetInt(kNoShowSection, GetNameW(), 1);
    Close();
}

void KSysOptTipBase::StartOptimise() {
    // A click that arrives while the tip closes has been answered already.
    if (m_closing) return;
    DoOptimise();
    m_optimiseStarted = true;
}

void KSysOptTipBase::OnCloseNow() { rz::CallScript(GetVM(), L"OnClickSettingTip"); }

void KSysOptTipBase::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KRoundCardTipBase::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"CppGetConfigureData", &NativeGetConfigureData},
        {L"CppClickBall", &NativeClickBall},
        {L"CppClickMainBtn", &NativeClickMainBtn},
        {L"CppClickCloseBtn", &NativeClickCloseBtn},
        {L"CppClickCloseForever", &NativeClickCloseForever},
        {L"CppClickRememberOperationCheckBox", &NativeClickRememberOperationCheckBox},
        {L"CppDoSpeedUp", &NativeDoSpeedUp},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

BOOL KSysOptTipBase::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId) {
    // Once the component optimises, the ball may move the tip; that is no drag by the user.
    if (message == WM_MOVE && m_optimiseStarted) {
        result = 0;
        return TRUE;
    }
    return KRoundCardTipBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

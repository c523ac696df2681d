#include "floattip/tips/k_network_speed_tip.h"

#include "common/ball_clients.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pop/pop_cfg.h"
#include "common/pop/pop_client_warp.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "floattip/k_sys_opt_tip_base.h"
#include "floattip/tip_messages.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

namespace {

constexpr int kPopId = 24009;
constexpr int kAllTipsType = 104;
constexpr int kCodeProtect = 1;
constexpr int kCodeCloseButton = 2;
constexpr int kCodeForever = 4;
constexpr int kNoShowReasonInvalid = 9;
constexpr wchar_t kButtonText[] = L"一键保护";

KNetworkSpeedTip* NetworkTipOf(HSQUIRRELVM vm) { return dynamic_cast<KNetworkSpeedTip*>(rz::XrWinOf(vm)); }

SQInteger NativeGetConfigureData(HSQUIRRELVM vm) {
    KNetworkSpeedTip* tip = NetworkTipOf(vm);
    if (!tip) return 0;
    tip->FillConfigureData(vm);
    return 1;
}
SQInteger NativeClickMainBtn(HSQUIRRELVM vm) {
    if (KNetworkSpeedTip* tip = NetworkTipOf(vm)) tip->Protect();
    return 0;
}
SQInteger NativeOnBtnClose(HSQUIRRELVM vm) {
    if (KNetworkSpeedTip* tip = NetworkTipOf(vm)) tip->CloseByButton();
    return 0;
}
SQInteger NativeClickCloseForever(HSQUIRRELVM vm) {
    if (KNetworkSpeedTip* tip = NetworkTipOf(vm)) tip->CloseForever();
    return 0;
}

}  // namespace

std::wstring NetworkModeText(int mode) {
    if (mode == kNetworkModeGame) return L"游戏模式";
    if (mode == kNetworkModeVideo) return L"视频模式";
    return {};
}

std::wstring NetworkMainText(const std::wstring& modeText, const std::wstring& softName) {
    return rz::Format(L"进入%s，%s更流畅", modeText.c_str(), softName.c_str());
}

bool AreNetworkTipTextsValid(int softId, const std::wstring& modeText, const std::wstring& softName,
                             const std::wstring& mainText, const std::wstring& buttonText, bool iconExists) {
    return softId != 0 && !modeText.empty() && !softName.empty() && !mainText.empty() && !buttonText.empty() &&
           iconExists;
}

NetworkProtectHandOver NetworkProtectFor(int mode) {
    if (mode == kNetworkModeGame) return {L"game", L"3", 101};
    if (mode == kNetworkModeVideo) return {L"video", L"4", 100};
    return {L"", L"0", 0};
}

const wchar_t* NetworkNoShowKey(int mode) {
    if (mode == kNetworkModeGame) return L"network_gamemde_pop";
    if (mode == kNetworkModeVideo) return L"network_videomde_pop";
    return L"";
}

KNetworkSpeedTip::KNetworkSpeedTip() : KRoundCardTipBase(L"res:///network_speed_main.svg", -1) {}

void KNetworkSpeedTip::CheckParams() {
    pellix::IParamBag* param = Param();
    m_mode = param ? param->GetInt(L"NetworkMode", -1) : -1;
    m_softId = param ? param->GetInt(L"SoftID", 0) : 0;
    m_softLocalId = param ? param->GetInt(L"SoftLocalID", 0) : 0;
    const wchar_t* name = param ? param->GetString(L"SoftName", L"") : nullptr;
    m_softName = name ? name : L"";
    m_modeText = NetworkModeText(m_mode);
    m_mainText = NetworkMainText(m_modeText, m_softName);
    m_buttonText = kButtonText;
    m_iconPath = SoftIconFilePath(rz::GetModuleDir(rz::GetCurrentModule()), m_softId);
    m_valid =
        AreNetworkTipTextsValid(m_softId, m_modeText, m_softName, m_mainText, m_buttonText, rz::FileExists(m_iconPath));
}

int KNetworkSpeedTip::Show(int x, int y, int show) {
    m_closing = false;
    m_closeCode = kCodeCloseButton;
    CheckParams();
    BeginAllTipsRecord(kAllTipsType);
    m_records.c.hide = rz::GetBallHideStatus();
    SetCloseInfoInt(L"SendTipFlag", 1);
    SetCloseInfoInt(L"NoShowReason", m_valid ? 0 : kNoShowReasonInvalid);
    return KRoundCardTipBase::Show(x, y, show);
}

int KNetworkSpeedTip::Close() {
    if (!m_closing) {
        m_closing = true;
        if (m_shown) {
            EndShownAtPopCentre(kPopId, m_closeCode);
            m_closeCode = 0;
        }
        rz::NotifyBallHideLock(0, RECT{}, kNetworkSpeedTipName);
    }
    return KRoundCardTipBase::Close();
}

void KNetworkSpeedTip::OnPageReady() {
    KRoundCardTipBase::OnPageReady();
    m_pageNotReady = 0;
    if (!m_valid) {
        KRoundCardTipBase::Close();
        return;
    }
    ShowBesideBall(kPopId);
}

void KNetworkSpeedTip::FillConfigureData(HSQUIRRELVM vm) {
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableSlot(vm, L"strSoftIconFilePath", m_iconPath);
    rz::xr::SetScriptTableSlot(vm, L"strMainText", m_mainText);
    rz::xr::SetScriptTableSlot(vm, L"strButtonText", m_buttonText);
}

void KNetworkSpeedTip::Protect() {
    if (m_closing) return;
    m_closeCode = kCodeProtect;
    const NetworkProtectHandOver handOver = NetworkProtectFor(m_mode);
    const std::wstring sourceFile = rz::GetModuleDir(rz::GetCurrentModule()) + L"ktrashud.dat";
    ::WritePrivateProfileStringW(L"common", L"velm_newnet_tab_source", handOver.source, sourceFile.c_str());
    // The tip goes first, so that the panel opens beside a ball without it.
    Close();
    KPellixIpcCall call(L"KSmallGlidePad");
    call.SetInt(L"show", 1);
    call.SetString(L"cmd", handOver.kind);
    call.SetInt(L"localid", m_softLocalId);
    call.SetInt(L"from", handOver.from);
    call.SetInt(L"fromnetworkspeed", 1);
    call.SetString(L"to", L"floatmain#nettab");
    call.SetString(L"#func#", L"show");
    call.Call(L"Navigate");
}

void KNetworkSpeedTip::CloseByButton() {
    m_closeCode = kCodeCloseButton;
    Close();
}

void KNetworkSpeedTip::CloseForever() {
    m_closeCode = kCodeForever;
    // A mode without a key is never shown; nothing is written for it.
    if (const wchar_t* key = NetworkNoShowKey(m_mode); *key)
        KOptPopCfg::Instance().PopData().SetInt(L"no_show_anymore", key, 1);
    Close();
}

void KNetworkSpeedTip::OnCloseNow() { rz::CallScript(GetVM(), L"OnCloseBySetting"); }

void KNetworkSpeedTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KRoundCardTipBase::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"CppGetConfigureData", &NativeGetConfigureData},
        {L"CppClickMainBtn", &NativeClickMainBtn},
        {L"CppOnBtnClose", &NativeOnBtnClose},
        {L"CppClickCloseForever", &NativeClickCloseForever},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

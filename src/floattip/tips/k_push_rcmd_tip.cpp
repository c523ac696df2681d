#include "floattip/tips/k_push_rcmd_tip.h"

#include "common/log_message.h"
#include "common/pop/common_pop_history.h"
#include "common/pop/pop_control_wrapper.h"
#include "common/pop/push_group_pop_control.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "scripthost/xr_engine_api.h"

namespace {

constexpr PushCardIdentity kIdentity{"push_msg_rcmd_tip",
                                     L"push_msg_rcmd_tip",
                                     kPopCategoryBallRecommendation,
                                     L"new_func_rcmd_zelkmora_pop",
                                     24020,
                                     L"NewFuncZelkMoraRcmdTip"};
constexpr int kDefaultPriority = 32;
constexpr int kScene = 202;
constexpr wchar_t kClickRecord[] = L"velm_ball_push:8425 name:string click:byte style:byte groupid:string ver:byte";

KPushRcmdTip* RcmdTipOf(HSQUIRRELVM vm) { return dynamic_cast<KPushRcmdTip*>(rz::XrWinOf(vm)); }

SQInteger NativeClickTaken(HSQUIRRELVM vm) {
    if (KPushRcmdTip* tip = RcmdTipOf(vm)) {
        tip->SetClickResult(kPushClickTaken);
        tip->SetUserAction(1);
    }
    return 0;
}

SQInteger NativeClickClose(HSQUIRRELVM vm) {
    if (KPushRcmdTip* tip = RcmdTipOf(vm)) {
        tip->SetClickResult(kPushClickClose);
        tip->SetUserAction(1);
    }
    return 0;
}

SQInteger NativeClickReport(HSQUIRRELVM vm) {
    if (KPushRcmdTip* tip = RcmdTipOf(vm)) tip->WriteClickReport(static_cast<int>(rz::xr::ArgInt(vm, 2)));
    return 0;
}

}  // namespace

void WriteBallPushClickRecord(const std::wstring& name, int click, const std::wstring& groupIdText) {
    KTelvoNoQarnFileWrap record;
    if (!record.SetTable(kClickRecord) || !record.Interface()) return;
    telvo::ITypedRecord* r = record.Interface();
    r->AddString(L"name", name.c_str());
    r->AddInt(L"click", click);
    r->AddInt(L"style", 0);
    r->AddString(L"groupid", groupIdText.c_str());
    r->AddInt(L"ver", 1);
    r->Write(0);
}

KPushRcmdTip::KPushRcmdTip() : KPushCardTipBase(kIdentity, kDefaultPriority) {}

bool KPushRcmdTip::IsTipCanShow() {
    int value = 0;
    if (KPopControlWrapper::Instance().IsPopCanShow(kIdentity.popCategory, kIdentity.popName, value) == 0 &&
        value != 1) {
        KLOG_DEBUG << L"KPushRcmdTip::IsTipCanShow:false:!KPopControlWrapper::Instance().IsPopCanShow(IPopControl::"
                      L"Category_AccelerateBall_News, NEWS_MINISTIE_POP_NAME_PUSH_TIP)";
        return false;
    }
    const int groupId = GroupId();
    if (groupId != 0) {
        CommonPopHistory history;
        if (!history.Open(kIdentity.historyName)) {
            KLOG_DEBUG << L"KPushRcmdTip::IsTipCanShow::nGroupId Init Fail";
            return false;
        }
        if (history.Contains(groupId)) {
            KLOG_DEBUG << L"KPushRcmdTip::IsTipCanShow " << groupId << L" HasPoped";
            return false;
        }
    }
    if (const rz::UniqueHandle avoid(::OpenEventW(SYNCHRONIZE, FALSE, kPushAvoidEvent)); avoid.valid()) {
        KLOG_DEBUG << L"KPushRcmdTip::IsTipCanShow::IsAvoidByOther";
        return false;
    }
    m_groupIdText = std::to_wstring(groupId);
    m_rcmdName = ParamText(L"rcmdname");
    KLOG_DEBUG << L"KPushRcmdTip::IsTipCanShow:ok";
    return true;
}

void KPushRcmdTip::LogRefusedAtCreate() { KLOG_DEBUG << L"KPushRcmdTip: closed by popctrl or pop has show"; }

void KPushRcmdTip::RecordGroupShown(int groupId) { PushGroupPopControl::Get(kScene).RecordPop(groupId); }

void KPushRcmdTip::WriteClickReport(int click) { WriteBallPushClickRecord(m_rcmdName, click, m_groupIdText); }

void KPushRcmdTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KPushCardTipBase::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"CppClickClose", &NativeClickClose},
        {L"CppClickSetBtn", &NativeClickTaken},
        {L"CppClickMainBtn", &NativeClickTaken},
        {L"CppClickReport", &NativeClickReport},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

#include "floattip/tips/k_glidepad_rcmd_tip.h"

#include "common/log_queue.h"
#include "common/module_log.h"
#include "common/module_path.h"
#include "common/pop/common_pop_history.h"
#include "common/pop/pop_client_warp.h"
#include "common/pop/pop_control_wrapper.h"
#include "common/pop/push_group_pop_control.h"
#include "common/reg_key.h"
#include "common/safe_path.h"
#include "common/tip_settings.h"
#include "common/tip_support.h"
#include "floattip/tip_messages.h"
#include "floattip/tips/k_push_rcmd_tip.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <chrono>

namespace {

constexpr int kDefaultPriority = -1;
constexpr int kScene = 203;
constexpr int kPopCentreId = 24019;
constexpr int kAllTipsType = 41;
constexpr wchar_t kTipName[] = L"glide_pad_rcmd_tip";
constexpr wchar_t kPopName[] = L"new_func_rcmd_glidepad_pop";
constexpr wchar_t kHistoryName[] = L"NewFuncGlidepadRcmdTip";

KGlidepadRcmdTip* RcmdTipOf(HSQUIRRELVM vm) { return dynamic_cast<KGlidepadRcmdTip*>(rz::XrWinOf(vm)); }

SQInteger NativeTaken(HSQUIRRELVM vm) {
    if (KGlidepadRcmdTip* tip = RcmdTipOf(vm)) tip->OnButton(kPushClickTaken, false);
    return 0;
}

SQInteger NativeQuiet(HSQUIRRELVM vm) {
    if (KGlidepadRcmdTip* tip = RcmdTipOf(vm)) tip->OnButton(kPushClickTaken, true);
    return 0;
}

SQInteger NativeClose(HSQUIRRELVM vm) {
    if (KGlidepadRcmdTip* tip = RcmdTipOf(vm)) tip->OnButton(kPushClickClose, false);
    return 0;
}

SQInteger NativeClickReport(HSQUIRRELVM vm) {
    if (KGlidepadRcmdTip* tip = RcmdTipOf(vm)) tip->WriteClickReport(static_cast<int>(rz::xr::ArgInt(vm, 2)));
    return 0;
}

void LogLine(const wchar_t* line) { rz::WriteModuleLogLine(line); }

}  // namespace

bool WriteRcmdQuietStamp(uint64_t nowMs) {
    rz::KRegKey key;
    if (!key.OpenLocalMachine(kRcmdQuietKey, false)) return false;
    return rz::WriteRegQword(key.Get(), kRcmdQuietValue, nowMs);
}

KGlidepadRcmdTip::KGlidepadRcmdTip() : KGlidePadTipBase(L"", kDefaultPriority) {}

bool KGlidepadRcmdTip::IsTipCanShow() {
    int value = 0;
    if (KPopControlWrapper::Instance().IsPopCanShow(kPopCategoryBallRecommendation, kPopName, value) == 0 &&
        value != 1) {
        LogLine(
            L"KPushRcmdTip::IsTipCanShow:false:!KPopControlWrapper::Instance().IsPopCanShow(IPopControl::Category_"
            L"AccelerateBall_News, NEWS_MINISTIE_POP_NAME_PUSH_TIP)");
        return false;
    }
    const int groupId = Param() ? Param()->GetInt(L"groupid", 0) : 0;
    if (groupId != 0) {
        CommonPopHistory history;
        if (!history.Open(kHistoryName)) {
            LogLine(L"KPushTip::IsTipCanShow::nGroupId-Init");
            return false;
        }
        if (history.Contains(groupId)) {
            LogLine(L"KPushTip::IsTipCanShow::nGroupId-HasPoped");
            return false;
        }
    }
    if (const rz::UniqueHandle avoid(::OpenEventW(SYNCHRONIZE, FALSE, kPushAvoidEvent)); avoid.valid()) {
        LogLine(L"KPushTip::IsTipCanShow::IsAvoidByOther()");
        return false;
    }
    m_groupIdText = std::to_wstring(groupId);
    const wchar_t* name = Param() ? Param()->GetString(L"rcmdname", L"") : L"";
    m_rcmdName = name ? name : L"";
    LogLine(L"KPushTip::IsTipCanShow:ok");
    return true;
}

int KGlidepadRcmdTip::Create(HWND owner) {
    const wchar_t* text = Param() ? Param()->GetString(L"svgpath", L"") : L"";
    const std::wstring svgpath = text ? text : L"";
    // The page is read from the host executable's folder, whatever the current folder is, and
    // the downloaded path must stay below it.
    const std::optional<std::wstring> page =
        rz::IsConfinedRelativePath(svgpath) ? rz::ConfinePath(rz::GetModuleDir(nullptr), svgpath) : std::nullopt;
    m_mayShow = true;
    if (m_checkPending) {
        m_checkPending = false;
        m_mayShow = page && rz::FileExists(*page) && IsTipCanShow();
    } else if (!page) {
        m_mayShow = false;
    }
    if (!m_mayShow) {
        rz::KLogQueue::Instance().Write(L"%s", L"KGlidepadRcmdTip: closed by popctrl");
        KFloatTipBase::Close();
        return -1;
    }
    SetPage(L"file:///" + *page);
    return KGlidePadTipBase::Create(owner);
}

int KGlidepadRcmdTip::Show(int x, int y, int show) {
    // A tip that ended unseen stays ended.
    if (m_state == kTipClosed) return -1;
    m_closedOnce = false;
    SetCloseInfoInt(L"showed", m_mayShow ? 1 : 0);
    const int shown = KGlidePadTipBase::Show(x, y, show);
    const int groupId = Param() ? Param()->GetInt(L"groupid", 0) : 0;
    if (shown != 0 || !m_mayShow || groupId == 0) return shown;
    // The page is a download: one that never becomes ready leaves the histories as they were.
    if (IsPageReady())
        RecordShow();
    else
        m_recordOnReady = true;
    return shown;
}

void KGlidepadRcmdTip::RecordShow() {
    m_recordOnReady = false;
    const int groupId = Param() ? Param()->GetInt(L"groupid", 0) : 0;
    {
        CommonPopHistory history;
        if (history.Open(kHistoryName)) history.Add(groupId);
    }
    PushGroupPopControl::Get(kScene).RecordPop(groupId);
    m_avoidEvent.Create(kPushAvoidEvent, false);
}

void KGlidepadRcmdTip::OnPageReady() {
    KGlidePadTipBase::OnPageReady();
    if (!m_mayShow) {
        KGlidePadTipBase::Close();
        return;
    }
    m_dragHold = false;
    KPopControlWrapper::Instance().NotifyShow(kPopCategoryBallRecommendation, kPopName);
    RECT rect{};
    CalcTipRect(rect);
    rz::CallScriptInt(GetVM(), L"SvgUpdateUI", TipTailPointsLeft(rect.left, TipWorkArea()) ? 1 : 0);
    BeginAllTipsRecord(kAllTipsType);
    Move(0, 0);
    ClearMoved();
    if (m_hOwner) ::PostMessageW(m_hOwner, WM_TIP_TAIL_ENDED, 0, 0);
    ::GetCursorPos(&m_cursorAtReady);
    if (IsPopCentreRunning()) KPopClientWarp().NotifyShown(kPopCentreId);
    m_shown = true;
    if (m_recordOnReady) RecordShow();
}

void KGlidepadRcmdTip::OnPageLoadFailed() {
    // A damaged download: the tip ends unseen, and its group stays out of the histories.
    m_mayShow = false;
    m_recordOnReady = false;
    if (const HWND window = GetHwnd()) ::ShowWindow(window, SW_HIDE);
    KFloatTipBase::Close();
}

bool KGlidepadRcmdTip::IsCloseDue() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (cursor.x == m_cursorAtReady.x && cursor.y == m_cursorAtReady.y) m_lastMouseMove = ::GetTickCount();
    return KGlidePadTipBase::IsCloseDue();
}

int KGlidepadRcmdTip::Close() {
    // The steps run once; a forced close afterwards still ends a tip whose page never answers,
    // which would otherwise stay up above every other tip.
    if (m_closedOnce) return m_closeNow ? KGlidePadTipBase::Close() : 0;
    m_closedOnce = true;
    if (m_shown) {
        m_shown = false;
        if (m_clickResult != kPushClickTaken && m_clickResult != kPushClickClose) m_clickResult = kPushClickOther;
        if (IsPopCentreRunning()) {
            KPopClientWarp centre;
            centre.NotifyClosed(kPopCentreId, m_clickResult);
            centre.NotifyRefused(kPopCentreId);
        }
        m_clickResult = kPushClickNone;
    }
    KPopControlWrapper::Instance().NotifyClose(m_userAction, kPopCategoryBallRecommendation, kPopName);
    rz::NotifyBallHideLock(0, RECT{}, kTipName);
    return KGlidePadTipBase::Close();
}

void KGlidepadRcmdTip::OnButton(int result, bool quiet) {
    m_clickResult = result;
    m_userAction = 1;
    if (quiet) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        WriteRcmdQuietStamp(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    }
    Close();
}

void KGlidepadRcmdTip::WriteClickReport(int click) { WriteBallPushClickRecord(m_rcmdName, click, m_groupIdText); }

void KGlidepadRcmdTip::OnShrinkHide(int hide) {
    if (m_state != kTipShown) return;
    rz::NotifyBallHideLock(hide, RECT{}, kTipName);
    Move(0, 0);
}

void KGlidepadRcmdTip::GetTipOffset(int& x, int& y) {
    x = rz::CallScriptReadInt(GetVM(), L"SvgGetOffsetX");
    y = rz::CallScriptReadInt(GetVM(), L"SvgGetOffsetY");
}

void KGlidepadRcmdTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KGlidePadTipBase::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"CppClickBall", &NativeTaken},    {L"CppClickSetBtn", &NativeTaken},
        {L"CppClickMainBtn", &NativeTaken}, {L"CppClickRecentNoRemindBtn", &NativeQuiet},
        {L"CppClickClose", &NativeClose},   {L"CppClickReport", &NativeClickReport},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

BOOL KGlidepadRcmdTip::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId) {
    // Until its page is up the tip cannot be dragged.
    if (!m_dragHold &&
        KDragStartupTip<KGlidepadRcmdTip>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId))
        return TRUE;
    const BOOL handled = KGlidePadTipBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
    // The tip moves by itself; the window base's drag of the ball's group stays off.
    if (message == WM_LBUTTONDOWN) KGlidePadBase::m_dragging = false;
    if (handled) return TRUE;
    if (message == WM_WINDOWPOSCHANGING) {
        if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam); pos && !(pos->flags & SWP_NOMOVE)) {
            const POINT clamped = ClampSysOptTipPos(POINT{pos->x, pos->y}, TipWorkArea(),
                                                    rz::CallScriptReadInt(GetVM(), L"SvgGetTipTotalWidth"));
            pos->x = clamped.x;
            pos->y = clamped.y;
        }
    }
    return FALSE;
}

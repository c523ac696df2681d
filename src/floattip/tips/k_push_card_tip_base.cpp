#include "floattip/tips/k_push_card_tip_base.h"

#include "common/ball_clients.h"
#include "common/log_queue.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/pop/common_pop_history.h"
#include "common/pop/pop_client_warp.h"
#include "common/pop/pop_control_wrapper.h"
#include "common/safe_path.h"
#include "common/settings_store.h"
#include "floattip/tips/push_card_rules.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "scripthost/xr_resources.h"

namespace {

constexpr wchar_t kBall[] = L"KSmallGlidePad";
constexpr wchar_t kPosChangeEvent[] = L"PosChange";
constexpr wchar_t kPageScheme[] = L"vl:///";
// The card-page protocol that the pushed pages are written for.
constexpr int kAppVersion = 2;

RECT BallRealRect() {
    KPellixIpcCall call(kBall);
    if (call.Call(L"GetSmallGlidePadRealRect") != 0) return RECT{};
    return {call.GetInt(L"left"), call.GetInt(L"top"), call.GetInt(L"right"), call.GetInt(L"bottom")};
}

bool PopCentrePresent() { return IsPopCentreRunning(); }

SQInteger NativeAppVersion(HSQUIRRELVM vm) {
    rz::xr::PushInteger(vm, kAppVersion);
    return 1;
}

}  // namespace

void KPushCardTipBase::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KGlidePadBase::RegisterScriptFunctions(vm);
    rz::xr::RegisterNatives(vm, {{L"CppGetAppVersion", &NativeAppVersion}});
}

bool IsPushPagePathAllowed(const std::wstring& svgpath) {
    // The path comes from a downloaded rule: it must name a page below the suite's folder, where
    // the engine reads "vl:///" pages, and the page must be there.
    if (!rz::IsConfinedRelativePath(svgpath)) return false;
    const auto path = rz::XrFilePathFromUrl(rz::GetSuiteInstallDir(), kPageScheme + svgpath);
    return path && ::GetFileAttributesW(path->c_str()) != INVALID_FILE_ATTRIBUTES &&
           !(::GetFileAttributesW(path->c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

KPushCardTipBase::KPushCardTipBase(const PushCardIdentity& identity, int defaultPriority)
    : KGlidePadBase(L"", defaultPriority), m_identity(identity) {
    SubscribeIpcEvent(kPosChangeEvent, this, &KPushCardTipBase::OnPosChange);
}

KPushCardTipBase::~KPushCardTipBase() { UnsubscribeIpcEvent(kPosChangeEvent, this, &KPushCardTipBase::OnPosChange); }

int32_t KPushCardTipBase::OnPosChange(const wchar_t*, pellix::IParamBag*, int32_t) {
    // The messaging library's thread: a send could wait on the manager's thread while it
    // unsubscribes this handler in the destructor.
    if (const HWND window = m_cardWindow) ::PostMessageW(window, WM_PUSH_CARD_BALL_MOVED, 0, 0);
    return 0;
}

int KPushCardTipBase::GroupId() const { return Param() ? Param()->GetInt(L"groupid", 0) : 0; }

std::wstring KPushCardTipBase::ParamText(const wchar_t* name) const {
    if (!Param()) return {};
    const wchar_t* text = Param()->GetString(name, L"");
    return text ? text : L"";
}

void KPushCardTipBase::CloseRefused() { KFloatTipBase::Close(); }

int KPushCardTipBase::Create(HWND owner) {
    const std::wstring svgpath = ParamText(L"svgpath");
    if (m_checkPending) {
        m_checkPending = false;
        m_mayShow = IsPushPagePathAllowed(svgpath) && IsTipCanShow();
    }
    if (!m_mayShow) {
        LogRefusedAtCreate();
        CloseRefused();
        return -1;
    }
    SetPage(kPageScheme + svgpath);
    const int created = KGlidePadBase::Create(owner);
    if (created < 0) return created;
    m_cardWindow = GetHwnd();
    ::SetWindowPos(GetHwnd(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return created;
}

void KPushCardTipBase::RecordGroup(int groupId) {
    CommonPopHistory history;
    if (history.Open(m_identity.historyName)) history.Add(groupId);
    RecordGroupShown(groupId);
}

int KPushCardTipBase::Show(int x, int y, int show) {
    // A tip that ended unseen stays ended.
    if (m_state == kTipClosed) return -1;
    const int shown = KGlidePadBase::Show(x, y, show);
    if (shown != 0 || !m_mayShow || GroupId() == 0) return shown;
    // The page is a download: one that never becomes ready leaves the histories as they were.
    if (IsPageReady())
        RecordShow();
    else
        m_recordOnReady = true;
    return shown;
}

void KPushCardTipBase::RecordShow() {
    m_recordOnReady = false;
    RecordGroup(GroupId());
    m_avoidEvent.Create(kPushAvoidEvent, false);
    m_closeEvent.Create(kPushCloseEvent, false);
}

void KPushCardTipBase::OnPageReady() {
    KGlidePadBase::OnPageReady();
    if (!m_mayShow) {
        CloseRefused();
        return;
    }
    const HSQUIRRELVM vm = GetVM();
    m_pageWidth = rz::CallScriptReadInt(vm, L"Sq_GetTipWidth");
    m_pageHeight = rz::CallScriptReadInt(vm, L"Sq_GetTipHeight");
    RECT window{};
    ::GetWindowRect(GetHwnd(), &window);
    JoinCombo(0, 0, (window.right - window.left) - m_pageWidth, (window.bottom - window.top) - m_pageHeight);
    ::GetCursorPos(&m_cursorAtReady);
    Move(0, 0);
    rz::CallScript(vm, L"Sq_SetTipVisible");
    KPopControlWrapper::Instance().NotifyShow(m_identity.popCategory, m_identity.popName);
    OnCardShown();
    if (PopCentrePresent()) KPopClientWarp().NotifyShown(m_identity.popCentreId);
    m_shown = true;
    if (m_recordOnReady) RecordShow();
}

void KPushCardTipBase::OnPageLoadFailed() {
    // A damaged download: the tip ends unseen, and its group stays out of the histories.
    m_mayShow = false;
    m_recordOnReady = false;
    if (const HWND window = GetHwnd()) ::ShowWindow(window, SW_HIDE);
    CloseRefused();
}

void KPushCardTipBase::CalcTipRect(RECT& rect) {
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const CardPlacement placement = PlaceCardAboveBall(BallRealRect(), workArea, m_pageWidth, m_pageHeight);
    rz::CallScriptIntInt(GetVM(), L"Sq_SetTailDirectAndPos", placement.tailDirection, placement.tailPos);
    if (m_mayShow) {
        rz::EnableBallShrink(0, m_identity.popName);
        if (rz::GetBallHideStatus() != 0 || rz::GetBallLevel() != 0) rz::RestoreBall();
    }
    rect = {placement.pos.x, placement.pos.y, placement.pos.x + m_pageWidth, placement.pos.y + m_pageHeight};
}

bool KPushCardTipBase::IsCloseDue() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The time-out runs only once the user moves the mouse.
    if (cursor.x == m_cursorAtReady.x && cursor.y == m_cursorAtReady.y) m_lastMouseMove = ::GetTickCount();
    return KGlidePadBase::IsCloseDue();
}

int KPushCardTipBase::Close() {
    if (m_state == kTipClosed) return 0;
    KPopControlWrapper::Instance().NotifyClose(m_userAction, m_identity.popCategory, m_identity.popName);
    OnCardClosing();
    rz::EnableBallShrink(1, m_identity.popName);
    if (m_shown) {
        m_shown = false;
        if (m_clickResult != kPushClickTaken && m_clickResult != kPushClickClose) m_clickResult = kPushClickOther;
        if (PopCentrePresent()) {
            KPopClientWarp centre;
            centre.NotifyClosed(m_identity.popCentreId, m_clickResult);
            centre.NotifyRefused(m_identity.popCentreId);
        }
        m_clickResult = kPushClickNone;
    }
    return KGlidePadBase::Close();
}

BOOL KPushCardTipBase::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId) {
    if (message == WM_PUSH_CARD_BALL_MOVED) {
        ReadBallMargins();
        Move(0, 0);
        result = 0;
        return TRUE;
    }
    if (message == WM_NCDESTROY) m_cardWindow = nullptr;
    return KGlidePadBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

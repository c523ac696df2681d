#include "glidepad/k_float_setting_center.h"

#include "common/ball_commands.h"
#include "common/glidepad_settings.h"
#include "common/module_path.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pop/ab_test_dll.h"
#include "common/registered_messages.h"
#include "common/tip_settings.h"
#include "glidepad/ball_click_reports.h"
#include "glidepad/ball_record.h"
#include "glidepad/setting_center_placement.h"
#include "scripthost/script_call.h"

#include <windowsx.h>
#include <cstdlib>

namespace {

constexpr wchar_t kTerseExperiment[] = L"{95F670CE-7E9B-43ec-B830-CDCB291E1418}";
constexpr wchar_t kHideLockSource[] = L"KFloatSettingCenter";
constexpr wchar_t kContactHint[] = L"QQ号或邮箱";
constexpr int kDefaultPet = 990001;
constexpr int kAdviseOneIn = 10;
constexpr int kSwitchVersion = 11;
// The page starts at the settings page with this item, and at the confirmation with this one.
constexpr int kFromSettingsPage = 1;
constexpr UINT kShowFlags = SWP_NOSIZE | SWP_SHOWWINDOW;

RECT WorkArea() {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

KFloatSettingCenter::KFloatSettingCenter() = default;

KFloatSettingCenter::~KFloatSettingCenter() {
    for (KFloatTipEdit& edit : m_edits) edit.Destroy();
}

void KFloatSettingCenter::FetchTerseStyle() {
    if (m_terseStyleFetched) return;
    m_terseStyleFetched = 1;
    AbTestDll library;
    if (!library.Load(rz::GetModuleDir(nullptr))) return;
    const int group = library.Experiment()->GetGroup(kTerseExperiment);
    m_terseStyle = group != 0 ? group : 2;
}

bool KFloatSettingCenter::CreateCenter() {
    if (m_hWnd && ::IsWindow(m_hWnd)) return true;
    FetchTerseStyle();
    const RECT rect{0, 0, kWidth, kHeight};
    if (Create(nullptr, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, rect, 0, 0) != 0 || !m_hWnd) return false;
    // A layered page shows no child windows: the edits are pop-ups of their own over the page.
    m_edits[0].Create(m_hWnd, kQuestionRect, ES_MULTILINE);
    m_edits[1].Create(m_hWnd, kContactRect, ES_AUTOHSCROLL);
    m_edits[1].SetHint(kContactHint, m_edits[1].TipEdit().HintColour());
    return LoadPage(L"res:///newmenusetting.svg") == 0;
}

void KFloatSettingCenter::RefreshSettingInfo() {
    m_info.bGlidePadShow = rz::IsBallShowSetting();
    m_info.bGameAccelerate = rz::GetGameAccelerate();
    m_info.bAutoHide = rz::IsAutoHideSetting();
    m_info.bTopMost = rz::IsTopmostSetting();
    m_info.bGlidePadPlus = rz::GetShowPanelButton();
    m_info.bNewMessage = rz::ReadTipRegistryFlag(rz::ball_setting::kNewMessageShow, 1);
    m_info.nSkinType = rz::GetGlidePadSkinTypeCode();
    m_info.bTodayRemind = rz::GetRemindWeather(0) == 0 ? 1 : 0;
    m_info.bTomorrowRemind = rz::GetRemindWeather(1) == 0 ? 1 : 0;
    m_info.bYujingRemind = rz::GetRemindWeather(2) == 0 ? 1 : 0;
    m_info.bMobileConnect = rz::GetMobileTipSetting();
    m_info.bPushInfo = rz::GetShowPushMessage();
    m_info.bPopNews = rz::GetNewsRemind();
    m_info.bShowFootball = rz::GetShowFootball();
    m_info.nShowType = rz::GetBallShowOption();
}

void KFloatSettingCenter::PlaceAndShow(POINT at, HWND insertAfter) {
    if (!m_hWnd) return;
    ::SetWindowPos(m_hWnd, insertAfter, at.x, at.y, 0, 0, kShowFlags);
    if (m_edits[0].IsVisible() && m_edits[1].IsVisible()) MoveEdits();
}

void KFloatSettingCenter::MoveEdits() {
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const POINT origin{window.left, window.top};
    m_edits[0].MoveTo(rz::OffsetBy(kQuestionRect, origin));
    m_edits[1].MoveTo(rz::OffsetBy(kContactRect, origin));
}

void KFloatSettingCenter::ShowEdits(bool show) {
    if (show && m_hWnd) MoveEdits();
    for (KFloatTipEdit& edit : m_edits) edit.Show(show);
}

void KFloatSettingCenter::ShowMenu(int tab) {
    m_curTab = tab;
    m_fromInt = kFromSettingsPage;
    PlaceAndShow(rz::SettingPagePosition(WorkArea()), HWND_TOP);
    RefreshSettingInfo();
    if (m_pageReady)
        rz::CallScript(m_hVM, L"InitMenu");
    else
        m_initMenuPending = 1;
}

void KFloatSettingCenter::ShowAt(int menuX, int menuY, const std::wstring& fromType, int fromInt) {
    m_curTab = 1;
    PlaceAndShow(rz::ConfirmMenuPosition({menuX, menuY}, {kWidth, kHeight}, WorkArea()), HWND_TOPMOST);
    if (!m_fromType.empty() && m_fromType != fromType) NotifyRequester(m_fromType, 0);
    m_fromType = fromType;
    m_fromInt = fromInt;
    RefreshSettingInfo();
    ShowEdits(true);
    if (m_pageReady)
        rz::CallScriptInt(m_hVM, L"InitMenuWithOutShow", m_fromInt);
    else
        m_initWithoutShowPending = 1;
}

void KFloatSettingCenter::NotifyRequester(const std::wstring& fromType, int closeBall) {
    if (fromType.empty()) return;
    KPellixIpcCall call(fromType.c_str());
    call.SetInt(L"IsCloseSmartBall", closeBall);
    call.Call(L"OnFloatSettingNotify");
}

void KFloatSettingCenter::Close() {
    ShowEdits(false);
    ShowWindow(FALSE);
    if (m_hWnd) ::PostMessageW(m_hWnd, kMsgDestroy, 0, 0);
    m_dragging = 0;
}

void KFloatSettingCenter::OnPageReady() {
    FloatSkinInfo skin;
    SkinClient().GetCurrentSkin(skin);
    rz::NotifyScriptSkinChanged(m_hVM, skin.id, skin.single);
    rz::CallScriptInt(m_hVM, L"SvgUseTerseConfirmDlg", m_terseStyle);
    m_pageReady = 1;
    if (std::exchange(m_initMenuPending, 0)) rz::CallScript(m_hVM, L"InitMenu");
    if (std::exchange(m_initWithoutShowPending, 0)) rz::CallScriptInt(m_hVM, L"InitMenuWithOutShow", m_fromInt);
}

void KFloatSettingCenter::OnContactChanged(const std::wstring& text) {
    rz::CallScriptString(m_hVM, L"svg_ChangeContactText", text);
}

void KFloatSettingCenter::FillMenuHandlers() {
    m_menuHandlers = {
        {kShowBall, &KFloatSettingCenter::OnShowBallItem},
        {kAutoHide, &KFloatSettingCenter::OnAutoHideItem},
        {kTopMost, &KFloatSettingCenter::OnTopMostItem},
        {kTodayRemind, &KFloatSettingCenter::OnTodayRemindItem},
        {kTomorrowRemind, &KFloatSettingCenter::OnTomorrowRemindItem},
        {kWarningRemind, &KFloatSettingCenter::OnWarningRemindItem},
        {kPushMessages, &KFloatSettingCenter::OnPushMessagesItem},
    };
}

void KFloatSettingCenter::OnMenuItem(int item) {
    const auto found = m_menuHandlers.find(item);
    if (found != m_menuHandlers.end()) (this->*found->second)();
}

void KFloatSettingCenter::OnShowBallItem() {
    if (m_info.bGlidePadShow == 0) return;
    rz::CallScriptInt(m_hVM, L"ShowConfirmDlg", 1);
    ShowEdits(true);
}

void KFloatSettingCenter::OnAutoHideItem() {
    m_info.bAutoHide = !m_info.bAutoHide;
    rz::SetGlidePadAutoHide(m_info.bAutoHide);
    ReportSwitch(4, m_info.bAutoHide);
}

void KFloatSettingCenter::OnTopMostItem() {
    m_info.bTopMost = !m_info.bTopMost;
    rz::SetGlidePadTopMost(m_info.bTopMost);
    ReportSwitch(5, m_info.bTopMost);
}

void KFloatSettingCenter::ToggleRemind(int& flag, int day, int poptype) {
    // The store keeps "do not remind": the switch's value before the change.
    const int old = flag;
    flag = !flag;
    rz::SetRemindWeather(day, old);
    ReportSwitch(poptype, flag);
}

void KFloatSettingCenter::OnTodayRemindItem() { ToggleRemind(m_info.bTodayRemind, 0, 1); }
void KFloatSettingCenter::OnTomorrowRemindItem() { ToggleRemind(m_info.bTomorrowRemind, 1, 2); }
void KFloatSettingCenter::OnWarningRemindItem() { ToggleRemind(m_info.bYujingRemind, 2, 3); }

void KFloatSettingCenter::OnPushMessagesItem() {
    m_info.bPushInfo = !m_info.bPushInfo;
    rz::WriteOperationInt(rz::ball_setting::kShowPushMessage, m_info.bPushInfo);
    ReportSwitch(13, m_info.bPushInfo);
}

void KFloatSettingCenter::ReportSwitch(int poptype, int value) {
    rz::BallRecord()
        .Int(L"typeis", value)
        .Int(L"poptype", poptype)
        .Text(L"skinname", rz::GetGlidePadSkinType())
        .Int(L"ver", kSwitchVersion)
        .Int(L"from_", m_from)
        .WriteText(L"velm_weather_open");
}

void KFloatSettingCenter::OnBtnOk() {
    ShowEdits(false);
    ShowWindow(FALSE);
    m_info.bGlidePadShow = !m_info.bGlidePadShow;
    rz::WriteBallShowSetting(m_info.bGlidePadShow);
    if (m_ball && rz::ReadTipRegistryFlag(rz::ball_setting::kAdviseWindowTip, 1) != 0 &&
        std::rand() % kAdviseOneIn == 0)
        rz::ResetTipSetting(rz::ball_setting::kAdviseWindowTip);
    // The confirmation knows no machine figures: only the scene goes with the choice.
    rz::ReportBallClose(rz::kCloseFromSettingCentre, 1, L"", L"", 0, L"", 0, m_ball ? m_ball->GetUserSceneMode() : 0);
    Close();
}

void KFloatSettingCenter::OnShrinkHide() {
    if (rz::GetActivePetId() != kDefaultPet && g_uMsgVirtualAssistAction != 0)
        ::PostMessageW(HWND_BROADCAST, g_uMsgVirtualAssistAction, 1, kDefaultPet);
    rz::SetGlidePadAutoHide(1);
    rz::NotifyBallHideLock(0, RECT{}, kHideLockSource);
    if (m_ball) {
        (void)PopControlNotifyAll();
        (void)CanPopShow(L"weather_startup_tip", 0);
        (void)CanFirstStartTipShow();
        m_ball->SnapToNearestEdge();
    }
    Close();
}

void KFloatSettingCenter::OnCloseForever() {
    NotifyRequester(m_fromType, 1);
    ShowEdits(false);
    ShowWindow(FALSE);
    m_info.bGlidePadShow = 0;
    rz::WriteBallShowSetting(0);
    Close();
}

void KFloatSettingCenter::OnCloseBallRemind() {
    rz::WriteOperationValue(L"ombrel_glidepad_remindweather_today", L"1");
    rz::WriteOperationValue(L"ombrel_glidepad_remindweather_warn", L"1");
    rz::WriteOperationValue(rz::ball_setting::kShowPushMessage, L"0");
    const std::wstring popData = rz::GetModuleDir(nullptr) + L"data\\popdata.ini";
    ::WritePrivateProfileStringW(L"no_show_anymore", L"StartupPop", L"1", popData.c_str());
}

void KFloatSettingCenter::StartDrag(POINT client) {
    m_press = client;
    m_dragging = 1;
}

void KFloatSettingCenter::DragMove(POINT client) {
    m_moved = 0;
    if (!m_dragging || (client.x == m_press.x && client.y == m_press.y)) return;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const POINT wanted{window.left + client.x - m_press.x, window.top + client.y - m_press.y};
    const POINT at =
        rz::ClampDraggedCenter(wanted, {window.right - window.left, window.bottom - window.top}, WorkArea());
    ::SetWindowPos(m_hWnd, m_fromInt == kFromSettingsPage ? HWND_TOP : HWND_TOPMOST, at.x, at.y, 0, 0, kShowFlags);
    MoveEdits();
    m_moved = 1;
}

BOOL KFloatSettingCenter::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                               DWORD mapId) {
    switch (message) {
        case WM_MOUSEMOVE:
            DragMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            break;
        case WM_LBUTTONUP:
            m_dragging = 0;
            break;
        case WM_SYSKEYDOWN:
            result = 0;
            return TRUE;
        case kMsgDestroy:
            for (KFloatTipEdit& edit : m_edits) edit.Destroy();
            m_contactPopup.Destroy();
            Destroy();
            NotifyRequester(m_fromType, 0);
            m_pageReady = 0;
            result = 0;
            return TRUE;
        default:
            break;
    }
    if (KMessageSubversion::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    return KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

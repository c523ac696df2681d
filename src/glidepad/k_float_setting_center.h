// The ball's settings centre: one script page that is either the settings page with the ball's
// main switches, or the confirmation for closing the ball with its reasons, a short feedback form
// and three ways out. The ball owns one; the window is made on demand, hidden by Close and
// destroyed just after, and made again at the next opening. Everything runs on the ball's thread.
#pragma once

#include "glidepad/k_contact_popup_win.h"
#include "glidepad/k_float_tip_edit.h"
#include "glidepad/skin/k_float_skin.h"
#include "scripthost/kxr_win.h"
#include "scripthost/message_subversion.h"

#include <array>
#include <map>
#include <string>

// What the centre asks of the ball that owns it.
class IFloatSettingCenterBall {
public:
    // The loads of the ball's last tick, in percent.
    [[nodiscard]] virtual int GetCpuLoad() = 0;
    [[nodiscard]] virtual int GetMemoryLoad() = 0;
    // 1 game, 2 office, 3 anything else.
    [[nodiscard]] virtual int GetUserSceneMode() = 0;
    // Docks the ball at its nearest screen edge.
    virtual void SnapToNearestEdge() = 0;
    // Opens the ball's skin centre.
    virtual void ShowSkinCenter() = 0;

protected:
    ~IFloatSettingCenterBall() = default;
};

// The values the page reads with "cppGetSettingInfo", in the page's order.
struct SettingInfo {
    int bGlidePadShow = 1;
    int bGameAccelerate = 1;
    int bAutoHide = 1;
    int bTopMost = 1;
    int bGlidePadPlus = 1;
    int bNewMessage = 0;
    int nSkinType = 1;
    int bTodayRemind = 0;
    int bTomorrowRemind = 1;
    int bYujingRemind = 1;
    int bMobileConnect = 1;
    int bPushInfo = 1;
    int bPopNews = 1;
    int bShowFootball = 0;
    int nShowType = 1;
    int bShowMobile = 1;
    int bTopMostDisable = 0;
};

class KFloatSettingCenter : public rz::KXrWin,
                            public KFloatSkin<KFloatSettingCenter>,
                            public INotifyChangeContact,
                            public KMessageSubversion<KFloatSettingCenter> {
public:
    static constexpr int kWidth = 416;
    static constexpr int kHeight = 340;
    // Posted to the centre's own window: destroy it.
    static constexpr UINT kMsgDestroy = 0x8001;
    // The switches of the settings page, as the page numbers them.
    enum MenuItem : int {
        kShowBall = 1,
        kAutoHide = 2,
        kTopMost = 3,
        kTodayRemind = 4,
        kTomorrowRemind = 5,
        kWarningRemind = 6,
        kPushMessages = 7,
    };
    // The feedback edits, over the page at these rectangles of the window.
    static constexpr RECT kQuestionRect{35, 117, 303, 189};
    static constexpr RECT kContactRect{181, 207, 303, 225};

    KFloatSettingCenter();
    KFloatSettingCenter(const KFloatSettingCenter&) = delete;
    KFloatSettingCenter& operator=(const KFloatSettingCenter&) = delete;
    ~KFloatSettingCenter() override;

    using rz::KXrWin::GetHwnd;

    // Makes the window with its page and its hidden edits; the experiment is asked only once.
    bool CreateCenter();
    void SetBall(IFloatSettingCenterBall* ball) { m_ball = ball; }
    void SetTab(int tab) { m_curTab = tab; }
    void SetFrom(int from) { m_from = from; }
    [[nodiscard]] bool IsPageReady() const { return m_pageReady != 0; }
    [[nodiscard]] int CurTab() const { return m_curTab; }
    [[nodiscard]] int FromInt() const { return m_fromInt; }
    [[nodiscard]] const std::wstring& FromType() const { return m_fromType; }
    [[nodiscard]] const SettingInfo& Info() const { return m_info; }
    [[nodiscard]] int TerseStyle() const { return m_terseStyle; }
    [[nodiscard]] KFloatTipEdit& QuestionEdit() { return m_edits[0]; }
    [[nodiscard]] KFloatTipEdit& ContactEdit() { return m_edits[1]; }
    [[nodiscard]] KContactPopupWin& ContactPopup() { return m_contactPopup; }

    // The settings page, and the close confirmation at a menu point for a requester.
    void ShowMenu(int tab);
    void ShowAt(int menuX, int menuY, const std::wstring& fromType, int fromInt);
    void Close();
    void RefreshSettingInfo();

    // What the page's choices do.
    void OnMenuItem(int item);
    void OnBtnOk();
    void OnShrinkHide();
    void OnCloseForever();
    void OnCloseBallRemind();
    void OnSendBtn();
    void OnContactBtn(HWND parent);
    void OnOtherReasonButtonDown();
    void ShowEdits(bool show);
    void HideEdits() { ShowEdits(false); }
    void ShowBallSkinCenter() {
        if (m_ball) m_ball->ShowSkinCenter();
    }
    void ReportCloseReason(const std::wstring& pageValues);
    void ReportTerseConfirm(int click, int style);
    void StartDrag(POINT client);
    void DragMove(POINT client);

    void OnContactChanged(const std::wstring& text) override;
    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    using Handler = void (KFloatSettingCenter::*)();
    void FillMenuHandlers();
    void OnShowBallItem();
    void OnAutoHideItem();
    void OnTopMostItem();
    void OnTodayRemindItem();
    void OnTomorrowRemindItem();
    void OnWarningRemindItem();
    void OnPushMessagesItem();
    void ToggleRemind(int& flag, int day, int poptype);
    void ReportSwitch(int poptype, int value);
    void NotifyRequester(const std::wstring& fromType, int closeBall);
    void PlaceAndShow(POINT at, HWND insertAfter);
    void MoveEdits();
    void FetchTerseStyle();

    BOOL m_bMsgHandled = TRUE;
    int m_pageReady = 0;
    IFloatSettingCenterBall* m_ball = nullptr;
    SettingInfo m_info;
    int m_curTab = 0;
    int m_from = 0;
    KContactPopupWin m_contactPopup{this};
    std::array<KFloatTipEdit, 2> m_edits;
    POINT m_press{};
    int m_moved = 0;
    int m_dragging = 0;
    int m_initMenuPending = 0;
    int m_initWithoutShowPending = 0;
    int m_fromInt = 0;
    std::wstring m_fromType;
    std::map<int, Handler> m_menuHandlers;
    int m_terseStyle = 1;
    int m_terseStyleFetched = 0;
};

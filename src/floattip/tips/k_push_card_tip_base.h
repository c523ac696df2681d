// The base of the two pushed card tips, the news push and the push recommendation: a page that
// the pop channel downloaded, shown as a card above the ball with a tail. The tip checks once
// whether it may show, records its group in the pop histories when it shows, tells the pop
// control and the pop centre of its show and close, and follows the ball while it moves. It
// lives on the tip manager's thread.
#pragma once

#include "common/event.h"
#include "floattip/k_glide_pad_base.h"

#include <string>

// Sent by the manager's "PosChange" event, posted to the tip window: the ball moved.
inline constexpr UINT WM_PUSH_CARD_BALL_MOVED = 0x8001;

// Click results of a pushed tip, handed to the pop centre at close.
inline constexpr int kPushClickNone = 0;
inline constexpr int kPushClickTaken = 1;
inline constexpr int kPushClickClose = 2;
inline constexpr int kPushClickOther = 3;

// The pushed tips' shared names: another pushed tip is up, or a program asks for quiet; and a
// newer push asks the one up to go.
inline constexpr wchar_t kPushAvoidEvent[] = L"Global\\{00966E60-47F4-4a0b-97B3-E6455C5ECD9F}AvoidPopEvent";
inline constexpr wchar_t kPushCloseEvent[] = L"Global\\{80212F75-56B3-4898-986C-ED53839F3BDE}CloseEvent";

// What tells one card tip from the other.
struct PushCardIdentity {
    const char* nameA;
    const wchar_t* name;
    int popCategory;         // of the pop-control library
    const wchar_t* popName;  // of the pop-control library; also the ball-shrink block's name
    int popCentreId;
    const wchar_t* historyName;  // of the common pop history
};

// True when `svgpath` names a page below the host executable's folder.
[[nodiscard]] bool IsPushPagePathAllowed(const std::wstring& svgpath);

class KPushCardTipBase : public KGlidePadBase {
public:
    KPushCardTipBase(const PushCardIdentity& identity, int defaultPriority);
    ~KPushCardTipBase() override;

    const char* GetNameA() override { return m_identity.nameA; }
    const wchar_t* GetNameW() override { return m_identity.name; }
    int Create(HWND owner) override;
    int Show(int x, int y, int show) override;
    int Close() override;
    bool IsCloseDue() override;

    void OnPageReady() override;
    // The window bases' natives and "CppGetAppVersion", the version of the card-page protocol.
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    void OnPageLoadFailed() override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    void CalcTipRect(RECT& rect) override;

    void SetClickResult(int result) { m_clickResult = result; }
    void SetUserAction(int flag) { m_userAction = flag; }
    [[nodiscard]] int ClickResult() const { return m_clickResult; }
    [[nodiscard]] bool MayShow() const { return m_mayShow; }
    [[nodiscard]] bool IsShown() const { return m_shown; }

protected:
    // The tip's own show check, run once at the first Create.
    virtual bool IsTipCanShow() = 0;
    virtual void LogRefusedAtCreate() = 0;
    // Records the group in the scene's own history when the tip shows.
    virtual void RecordGroupShown(int groupId) = 0;
    // Page ready after the pop control and before the pop centre hear of the show.
    virtual void OnCardShown() {}
    // Close after the pop control heard of it and before the ball may shrink again.
    virtual void OnCardClosing() {}

    [[nodiscard]] int GroupId() const;
    [[nodiscard]] std::wstring ParamText(const wchar_t* name) const;
    [[nodiscard]] const PushCardIdentity& Identity() const { return m_identity; }
    // The tip base's close, for a tip that may not show: none of this tip's own steps.
    void CloseRefused();
    // Adds the group to the common pop history and the scene's history.
    void RecordGroup(int groupId);

    rz::KEvent m_closeEvent;

private:
    int32_t OnPosChange(const wchar_t* event, pellix::IParamBag* params, int32_t flags);
    // The group into the histories, and the events that keep other pushes away.
    void RecordShow();

    const PushCardIdentity m_identity;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    POINT m_cursorAtReady{};
    bool m_mayShow = true;
    bool m_checkPending = true;
    rz::KEvent m_avoidEvent;
    int m_clickResult = kPushClickNone;
    int m_userAction = 0;
    bool m_shown = false;
    bool m_recordOnReady = false;
    std::atomic<HWND> m_cardWindow{nullptr};
};

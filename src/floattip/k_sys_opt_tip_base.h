// The base of the tips with which the suite's speed-up side offers to deal with one misbehaving
// program: a round picture in the ball's place, text, a main button, a close button and a "never
// remind" link behind a settings button. The concrete tip reads its parameters, tells the owning
// component what the user chose and fills the page's texts; the base places the tip, tells the
// pop centre, counts and reports it.
#pragma once

#include "floattip/k_round_card_tip_base.h"

#include <string>

inline constexpr int kSysOptTipPriority = 12;

// How a system-optimisation tip was closed.
enum SysOptCloseReason : int {
    kSysOptClosedOther = 0,  // time-out, the manager, a stronger tip
    kSysOptClosedByButton = 1,
    kSysOptClosedByMainButton = 5,
    kSysOptClosedByBall = 13,
    kSysOptClosedForever = 15,
};

// The pop centre's close code for a close reason.
[[nodiscard]] int SysOptPopCloseCode(int closeReason);
// True when the user chose the main button or the round picture, so that the component deals
// with the program itself.
[[nodiscard]] bool IsSysOptOptimiseChoice(int closeReason);

// The program's 48-pixel icon that the suite ships below the module's folder `moduleFolder`.
[[nodiscard]] std::wstring SoftIconFilePath(const std::wstring& moduleFolder, int softId);

// The once-only steps of a close, given what the tip knows; the caller runs them in this order.
struct SysOptCloseSteps {
    bool notifyPopCentre = false;  // NotifyClosed with popCloseCode, then NotifyRefused
    int popCloseCode = 0;
    bool decline = false;  // the component hears that the user did not choose to deal with it
    int recordClick = 0;
    int recordCheckbox = 1;
};
[[nodiscard]] SysOptCloseSteps DecideSysOptClose(bool shown, int closeReason, int recordClick, bool remember);

class KSysOptTipBase : public KRoundCardTipBase {
public:
    explicit KSysOptTipBase(std::wstring page, int defaultPriority = kSysOptTipPriority);

    // IKFloatTip.
    int Show(int x, int y, int show) override;
    // Runs the close's reports once; every later call still reaches the tail tip's close, so
    // that a stronger tip or the manager can end a tip whose page never answers.
    int Close() override;

    // KXrWin.
    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // KGlidePadBase and KGlidePadTipBase: the page's own way of closing now.
    void OnCloseNow() override;

    // Reads the tip's parameters; false makes the tip close itself once its page is ready.
    virtual bool LoadTipParam() = 0;
    // Tells the owning component that the user chose to deal with the problem.
    virtual void DoOptimise() = 0;
    // Tells it that the tip closed without that choice.
    virtual void DeclineOptimise() = 0;
    // Pushes a new table with the texts the page shows.
    virtual void FillConfigureData(HSQUIRRELVM vm) = 0;
    // What follows a click on the main button or the round picture.
    virtual void OnAfterClickAction() = 0;
    // The tip's id at the pop centre.
    virtual int GetPopId() = 0;

    // The page's natives.
    void ClickWithReason(int closeReason, bool followUp);
    void CloseForever();
    void SetRememberOperation(bool remember) { m_rememberOperation = remember; }
    void StartOptimise();

    [[nodiscard]] int UserCloseReason() const { return m_userCloseReason; }
    [[nodiscard]] bool AreParamsValid() const { return m_paramsValid; }

protected:
    int m_pageNotReady = 1;
    int m_userCloseReason = -1;
    bool m_closing = false;
    bool m_paramsValid = false;
    bool m_optimiseStarted = false;
    bool m_rememberOperation = false;
};

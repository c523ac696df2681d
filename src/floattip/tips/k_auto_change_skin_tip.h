// The tip that offers the automatic skin changer's new season or festival skin beside the ball:
// the skin's picture in the ball's place, and the choices to use it or keep the old one. The
// user's choice goes to the ball through the request's notify object; the skin-guide record is
// written once as the tip ends.
#pragma once

#include "common/tip_action_notify.h"
#include "floattip/k_glide_pad_tip_base.h"
#include "scripthost/drag_startup_tip.h"

#include <string>

// Click codes of the skin-guide record.
inline constexpr int kSkinTipClickClose = 2;
inline constexpr int kSkinTipClickButtonReport = 3;
inline constexpr int kSkinTipClickReplaced = 4;
inline constexpr int kSkinTipClickNoNeed = 5;
inline constexpr int kSkinTipClickOther = 6;
inline constexpr int kSkinTipClickTimeout = 7;
inline constexpr int kSkinTipClickBall = 8;

// The click code once the manager asks the tip to close for `reason`.
[[nodiscard]] int AutoSkinTipClickOnRequest(int reason, int clickCode, bool skinKnown);
// A value of the offered skin's "newtip" texts: the package's own, else the tip's defaults.
[[nodiscard]] std::wstring AutoSkinTipText(const std::wstring& skin, const std::wstring& section,
                                           const std::wstring& key, const std::wstring& packageValue);

class KAutoChangeSkinTip final : public KGlidePadTipBase, public KDragStartupTip<KAutoChangeSkinTip> {
public:
    static constexpr wchar_t kName[] = L"autochangeskin_tip";
    static constexpr wchar_t kPage[] = L"res:///autochangeskin_tip_main.svg";
    static constexpr wchar_t kRecord[] =
        L"velm_ball_skinguide:4721 display:bit click:int skin_id:string ver:byte test:byte";

    KAutoChangeSkinTip();

    const char* GetNameA() override { return "autochangeskin_tip"; }
    const wchar_t* GetNameW() override { return kName; }
    using KGlidePadTipBase::GetHwnd;

    int Show(int x, int y, int show) override;
    int Close() override;
    int RequestClose(int reason) override;
    bool IsCloseDue() override;

    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override;

    void GetTipOffset(int& x, int& y) override;
    void OnTipEnded() override;
    void OnCloseNow() override;
    void OnTimeoutClose() override;
    void NotifyBallBeforeClose() override;

    // The page's natives.
    void OnCloseButton();
    void OnButtonReport() { m_clickCode = kSkinTipClickButtonReport; }
    void OnClickBall();
    void OnTextLink();
    void OnPageTimeOut();
    void OnRevert();
    void UseAutoSkin();
    [[nodiscard]] std::wstring AutoSkinConfig(const std::wstring& section, const std::wstring& key);

    [[nodiscard]] int ClickCode() const { return m_clickCode; }
    [[nodiscard]] ITipActionNotify* NotifyTarget() const { return m_notify; }
    [[nodiscard]] bool IsReportWritten() const { return m_reportWritten; }

protected:
    void DestroyTip() override;

private:
    void Notify(const wchar_t* action);
    [[nodiscard]] std::wstring ChosenSkin();
    [[nodiscard]] bool IsChosenSkinKnown();
    void MarkNotShowing();
    void WriteRecord();

    bool m_closing = false;
    int m_pageNotReady = 1;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    POINT m_readyCursor{};
    int m_permitted = 1;
    int m_userActed = 0;
    ITipActionNotify* m_notify = nullptr;
    int m_clickCode = 0;
    int m_showStarted = 0;
    int m_ballAnim = 1;
    int m_shrinkDir = -1;
    bool m_reportWritten = false;
};

// The speed-up result strip: after a speed-up, a small window beside the ball with a line of text
// (what was freed, or a suggestion), an icon and an optional button or link. It is no tip of the
// tip manager: the ball owns it, fills it with a result record and shows it; it hides itself when
// the record's time is up and tells the ball. While it shows, the tip manager holds back every
// other tip (delay source 8), and lets them come once it has gone. Runs on the ball's window thread.
#pragma once

#include "floattip/k_persona_scene_reporter.h"
#include "glidepad/opt_result_info.h"
#include "glidepad/skin/k_float_skin.h"
#include "scripthost/kxr_win.h"

#include <optional>

class KFloatTipMgr;
#include <string>

// What the strip asks of the ball.
class ISpeedUpResultTipBall {
public:
    // The drawn ball on the screen; nothing without one.
    [[nodiscard]] virtual std::optional<RECT> BallRect() = 0;
    // Holds the ball's docking off (enable 0) or lets it dock again, for `reason`.
    virtual void EnableShrink(int enable, const wchar_t* reason, int checkNow) = 0;
    // The strip has gone, however it hid: the ball may dock again and goes back to where it stood.
    virtual void OnSpeedUpResultTipHide() = 0;
    // Opens the float panel's speed tab for the automatic optimisation.
    virtual void ShowSpeedTab(int from) = 0;

protected:
    ~ISpeedUpResultTipBall() = default;
};

class KSpeedUpResultTip : public rz::KXrWin, public KFloatSkin<KSpeedUpResultTip> {
public:
    static constexpr int kHeight = 52;
    // The tip manager's delay source that this strip holds while it shows.
    static constexpr int kDelaySource = 8;
    static constexpr UINT_PTR kHideTimer = 1;
    static constexpr UINT WM_RESULT_TIP_HIDE = 0x401;

    enum ClickKind : int { kNoClick = 0, kButton = 1, kLink = 2, kIcon = 3 };

    // `tips` is the tip manager that the strip holds back; the module's own by default.
    explicit KSpeedUpResultTip(KFloatTipMgr* tips = nullptr);
    ~KSpeedUpResultTip() override;

    // Creates the hidden window, owned by `parent`, and loads the page; -1 without a window.
    int Create(HWND parent, ISpeedUpResultTipBall* ball);
    // Shows `info` under `pageName` beside the ball: 1 when it shows, 0 while switched off, still
    // loading or already showing.
    int ShowResult(const std::wstring& pageName, const OptResultInfo& info);
    // Hides a showing strip at once, with its record.
    void ForceHide();
    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }

    // Hiding a strip that showed tells the ball that it has gone.
    int ShowWindow(BOOL show) override;
    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override;

    // The operations behind the page's natives.
    void OnAnimOver(int shown);
    void OnTextLinkClicked(int type, const std::wstring& what);
    void OnMouseHover();
    void OnMouseLeave();
    [[nodiscard]] bool IsTipRight();

    [[nodiscard]] const OptResultInfo& Info() const { return m_info; }
    [[nodiscard]] const std::wstring& PageName() const { return m_pageName; }
    [[nodiscard]] int ClickKindValue() const { return m_clickKind; }
    [[nodiscard]] bool IsHovered() const { return m_hover != 0; }
    [[nodiscard]] bool IsAnimOver() const { return m_animOver != 0; }
    [[nodiscard]] bool IsHiddenByTimer() const { return m_hiddenByTimer != 0; }

private:
    void SetTexts();
    void Place();
    // The page animates out and then calls CppOnSpeedUpResultTipAnimOver(0).
    void HideByTimer();
    void WriteReport();
    void RunCommand();
    void OpenNewsUrl(const std::wstring& url);
    void EndDelay();

    KFloatTipMgr* m_tips;
    ISpeedUpResultTipBall* m_ball = nullptr;
    int m_width = 250;
    int m_clickKind = kNoClick;
    int m_hover = 0;
    KPersonaSceneReporter m_persona;
    OptResultInfo m_info;
    int m_animOver = 0;
    std::wstring m_pageName;
    int m_newsClickKind = 0;
    int m_enabled = 1;
    int m_hiddenByTimer = 1;
    bool m_shownToBall = false;  // shown since the ball last heard that the strip went
    bool m_delaying = false;
};

// What the ball's plain tips above it share: a page that gives its card's size, a place centred
// above the ball, the notify object of the request, a click code, and a close that waits while
// the cursor rests where it stood when the page became ready. Runs on the tip manager's thread.
#pragma once

#include "common/tip_action_notify.h"
#include "floattip/k_glide_pad_base.h"

#include <string>

class KAboveBallTip : public KGlidePadBase {
public:
    KAboveBallTip(const wchar_t* name, std::wstring page, int defaultPriority);

    const char* GetNameA() override { return m_nameA.c_str(); }
    const wchar_t* GetNameW() override { return m_name.c_str(); }

    bool IsCloseDue() override;
    void CalcTipRect(RECT& rect) override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;

    // The page's buttons: each passes its word, then closes the tip through OnBtnClose.
    virtual void OnClick(const std::wstring& what) = 0;

    [[nodiscard]] int ClickCode() const { return m_clickCode; }
    [[nodiscard]] ITipActionNotify* NotifyTarget() const { return m_notify; }

protected:
    // The common steps of page ready; false when the tip may not show and closed itself.
    bool ReadyPage(bool zeroMargins);
    // Tells the ball `action` through the request's notify object; false without one.
    bool Notify(const wchar_t* action);
    // Whether a docked ball is brought out as the tip shows (a hidden one always is).
    virtual bool RestoresDockedBall() const { return false; }

    int m_permitted = 1;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    POINT m_readyCursor{};
    ITipActionNotify* m_notify = nullptr;
    int m_clickCode = 0;

private:
    std::wstring m_name;
    std::string m_nameA;
};

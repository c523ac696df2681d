// The tip with which the suite's scanner warns after start-up that junk files slow the computer:
// a picture in the ball's place, the junk's size in its text, and a button that has the cleaner
// tool clean. Its words are one variant of data\stuptswarntp.ini, chosen once by an A/B group,
// or its built-in texts.
#pragma once

#include "floattip/k_sys_opt_tip_base.h"
#include "floattip/tips/startup_trash_tip_texts.h"

#include <cstdint>
#include <string>

inline constexpr wchar_t kStartupTrashWarningTipName[] = L"startup_trash_warning_tip";

// What the tip's record says the user did.
enum StartupTrashAction : int {
    kTrashActionViewMore = 1,
    kTrashActionClose = 2,
    kTrashActionBall = 4,
    kTrashActionShown = 5,  // and closed without a choice: time-out, the manager, a stronger tip
    kTrashActionSettings = 6,
    kTrashActionNotRecently = 7,
};

// Milliseconds since 1970 in the registry's 64-bit value that keeps the tip away for a while.
[[nodiscard]] int64_t StartupTrashTimestampNow();

class KStartupTrashWarningTip final : public KSysOptTipBase {
public:
    KStartupTrashWarningTip();

    const char* GetNameA() override { return "startup_trash_warning_tip"; }
    const wchar_t* GetNameW() override { return kStartupTrashWarningTipName; }

    // IKFloatTip.
    int Show(int x, int y, int show) override;
    int Close() override;

    // KXrWin and the window bases.
    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    void OnCreate() override;
    void OnUserClose() override;
    void OnCloseNow() override;

    // KSysOptTipBase: nothing is owed to the scanner whatever the user chose.
    bool LoadTipParam() override { return true; }
    void DoOptimise() override {}
    void DeclineOptimise() override {}
    void FillConfigureData(HSQUIRRELVM vm) override;
    void OnAfterClickAction() override {}
    int GetPopId() override { return 24008; }

    // The page's buttons: the picture, the main button, the cleaner's settings and "not recently".
    void ClickBall();
    void ClickViewMore();
    void ClickSettings();
    void ClickNotRecently();

    [[nodiscard]] int TestType() const { return m_testType; }
    [[nodiscard]] const StartupTrashTipText& ShownText() const { return m_text; }
    [[nodiscard]] int ReportAction() const { return m_reportAction; }

private:
    // The choice's record action, the pop centre's close reason, and the close.
    void CloseWith(int action, int closeReason);
    void RunCleanCommand();
    void WriteReport();

    int m_testType = kStartupTrashBuiltInTest;
    StartupTrashTipText m_text = BuiltInStartupTrashText();
    int m_reportAction = kTrashActionShown;
    bool m_showStarted = false;
};

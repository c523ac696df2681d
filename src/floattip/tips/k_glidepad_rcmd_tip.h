// The new-function recommendation tip "glide_pad_rcmd_tip": the recommendation that the
// controller of scene 203 asked for, in the page that the pop channel downloaded. A tip with a
// tail that sticks to the ball and can be dragged once its page is up; it ranks above every other
// tip, so a forced close always ends it. Its do-not-remind button keeps the scene quiet for 31
// days.
#pragma once

#include "common/event.h"
#include "floattip/k_glide_pad_tip_base.h"
#include "floattip/tips/k_push_card_tip_base.h"
#include "scripthost/drag_startup_tip.h"

#include <string>

// Where the do-not-remind time is kept, under HKEY_LOCAL_MACHINE, in milliseconds since 1970.
inline constexpr wchar_t kRcmdQuietKey[] = L"SOFTWARE\\Halvora\\Antivirus";
inline constexpr wchar_t kRcmdQuietValue[] = L"KGlidepadRcmdTipTimestamp";

class KGlidepadRcmdTip final : public KGlidePadTipBase, public KDragStartupTip<KGlidepadRcmdTip> {
public:
    KGlidepadRcmdTip();

    using KGlidePadTipBase::GetHwnd;
    const char* GetNameA() override { return "glide_pad_rcmd_tip"; }
    const wchar_t* GetNameW() override { return L"glide_pad_rcmd_tip"; }
    int Create(HWND owner) override;
    int Show(int x, int y, int show) override;
    int Close() override;
    bool IsCloseDue() override;

    void OnPageReady() override;
    void OnPageLoadFailed() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    void OnShrinkHide(int hide) override;
    void GetTipOffset(int& x, int& y) override;

    // A button of the page: `result` is the click result, and the tip closes as the user asked.
    void OnButton(int result, bool quiet);
    void WriteClickReport(int click);

    [[nodiscard]] bool MayShow() const { return m_mayShow; }
    [[nodiscard]] bool IsShown() const { return m_shown; }
    [[nodiscard]] bool IsDragHeld() const { return m_dragHold; }

private:
    bool IsTipCanShow();
    void RecordShow();

    bool m_dragHold = true;
    int m_clickResult = kPushClickNone;
    int m_userAction = 0;
    bool m_shown = false;
    bool m_closedOnce = false;
    POINT m_cursorAtReady{};
    bool m_mayShow = true;
    bool m_checkPending = true;
    bool m_recordOnReady = false;
    std::wstring m_rcmdName;
    std::wstring m_groupIdText;
    rz::KEvent m_avoidEvent;
};

// Writes the do-not-remind time, now; false when the key cannot be opened or written.
bool WriteRcmdQuietStamp(uint64_t nowMs);

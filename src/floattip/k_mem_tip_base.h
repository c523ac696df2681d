// The base of the two memory tips: a tail tip that asks the pop-control library whether it may
// show, tells it and the pop centre when it shows and ends, writes the memory-warning record once
// when a shown tip ends, and hands a speed-up to the ball's float panel. Every way of ending the
// tip, the page's own calls included, runs its closing steps once.
#pragma once

#include "floattip/k_glide_pad_tip_base.h"
#include "scripthost/drag_startup_tip.h"

#include <cstdint>
#include <string>

// The size texts the memory pages show as they are.
[[nodiscard]] std::wstring FormatMemSize(uint64_t bytes);
[[nodiscard]] std::wstring FormatReleasedMemSize(uint64_t bytes);
// A decimal byte count of a request; 0 for an empty or unreadable text.
[[nodiscard]] uint64_t ParseByteCount(const wchar_t* text);
// Where a memory tip asked to move to `pos` may go: not above or left of the screen's origin, its
// left at most the work area's right - 435 + (126 - `ballOffset`), its top at most the bottom less
// `bottomKeep`.
[[nodiscard]] POINT ClampMemTipPos(POINT pos, const RECT& workArea, int ballOffset, int bottomKeep);

// The memory-warning record, filled when the tip is placed.
struct MemoryWarningRecord {
    int total = 0;  // MB
    int percent1 = 0;
    int percent2 = 0;
    int types = 0;
    int action = 0;  // 1 speed-up, 2 the ball's picture, 3 close button, 4 any other end
    int ver = 1;
};

// The pop centre's close code and the record's action once the reports end: anything but the
// user's speed-up (1) or close button (2) is another end.
void SettleMemTipEnd(int& closeCode, MemoryWarningRecord& record);

inline constexpr wchar_t kMemTipPopName[] = L"seppdup_mem_tip";

class KMemTipBase : public KGlidePadTipBase, public KDragStartupTip<KMemTipBase> {
public:
    KMemTipBase(std::wstring page, int defaultPriority, int popId, int bottomKeep);

    // IKFloatTip.
    int Show(int x, int y, int show) override;
    // Runs the closing steps once; every call reaches the tail tip's close.
    int Close() override;
    int RequestClose(int reason) override;

    // KXrWin.
    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // KGlidePadBase and KGlidePadTipBase.
    void OnUserClose() override;
    LRESULT OnParamChanged(UINT message, WPARAM wParam, LPARAM lParam) override;
    void GetTipOffset(int& x, int& y) override;
    void OnTipEnded() override;
    void OnCloseNow() override;
    void OnTimeoutClose() override;

    // Step 1 of Show: asks the pop-control library; false shows nothing.
    virtual bool AskToShow() = 0;
    // Whether the tip may be placed once its page is ready.
    virtual bool MayPlace() { return m_permission != 0 && m_started; }
    // The page's part of placing the tip.
    virtual void PreparePage() = 0;
    // Places the window again after new parameters.
    virtual void PlaceAgain() = 0;
    // The record's "types".
    virtual int RecordTypes() = 0;
    // The source code of the speed-up hand-over.
    virtual int SpeedUpSource() = 0;
    // After the reports end.
    virtual void OnReportsEnded() {}
    // The page's native "cppsu_OnTimeOut".
    virtual void OnPageTimeOut() { Close(); }
    // Table natives of the page.
    virtual void PushTipInfo(HSQUIRRELVM vm) = 0;
    virtual const wchar_t* TipInfoNative() = 0;

    // The page's natives.
    void LinkDeepSpeedUp();
    void ClickBall();
    void ReportClick(int allTipsClick);
    void CloseButton();
    // The page's end of the tip, "CppOnBoforeClose".
    void EndFromPage();
    // Ends the reports, once.
    void EndReports();

    [[nodiscard]] bool IsTipShown() const { return m_shown; }
    [[nodiscard]] bool WereReportsEnded() const { return m_reportsEnded; }
    [[nodiscard]] const MemoryWarningRecord& WarningRecord() const { return m_warning; }
    [[nodiscard]] int PopCloseCode() const { return m_popCloseCode; }
    // "result" of the close event: 1 the user closed it, 2 it timed out.
    [[nodiscard]] int CloseResult() const { return CloseInfo() ? CloseInfo()->GetInt(L"result", 0) : 0; }

protected:
    void HandOverSpeedUp();
    // What the speed-up link records besides its action.
    virtual void MarkLinkClick() {}
    // The closing steps: the pop-control library hears of the close and the reports end.
    void RunClosingSteps();
    virtual void OnClosing() {}

    int m_popId;
    int m_bottomKeep;
    int m_pageNotReady = 1;
    int m_permission = 1;
    bool m_askedOnce = false;
    bool m_started = false;
    int m_popCloseCode = 0;
    bool m_shown = false;
    bool m_reportsEnded = false;
    bool m_closed = false;
    bool m_userAction = false;
    POINT m_cursor{};
    MemoryWarningRecord m_warning;
};

// The base of every tip window: a script page that is also a tip and keeps itself, with the
// ball's group, inside the work area. It creates the popup on the tip's page, places it beside
// the ball, shows, hides and drags it, follows the ball's events, and writes the tip's usage
// records when it closes. Everything runs on the tip manager's thread, which owns the window.
#pragma once

#include "floattip/k_float_tip_base.h"
#include "floattip/tip_placement.h"
#include "scripthost/inside_work_area_wnd.h"
#include "scripthost/kxr_win.h"

#include <atomic>
#include <string>

// Messages the tip window posts to itself.
inline constexpr UINT WM_TIP_PARAM_CHANGED = 0x8008;
inline constexpr UINT WM_TIP_CONFIG_CHANGED = 0x8009;
inline constexpr UINT WM_TIP_SWITCH_TABLE = 0x800A;
inline constexpr UINT WM_TIP_SHRINK_HIDE = 0x800B;
inline constexpr UINT WM_TIP_BALL_CLICK = 0x801D;
inline constexpr UINT WM_TIP_BALL_DOUBLE_CLICK = 0x801E;
inline constexpr UINT WM_TIP_MOVED = 0x464;

// Click codes of the close records.
inline constexpr int kTipClickClose = 1;
inline constexpr int kTipClickBall = 2;
inline constexpr int kTipClickBallTwice = 3;

// The usage records a tip writes when it closes; the concrete tip fills what concerns it.
struct TipCloseRecords {
    struct Weather {  // A, always
        int type = 0, action = 4, hide = 0, weather = 0, sosColor = 0, sosType = 0, version = 4;
        std::wstring city;
        int64_t showTime = 0;
    } a;
    struct WeatherPop {  // B, when enabled
        bool enabled = false;
        int type = 0, weather = 0, sosType = 0, sosColor = 0, hover = 0, iconShow = 0, click = 0, ver = 0, link = 0,
            clickLink = 0, from = 0, wlink = 0, wlinkc = 0, popLock = 0;
        int64_t popTime = 0;
        std::wstring city, linkDetail;
    } b;
    struct AllTips {  // C, when enabled
        bool enabled = false;
        int type = 0, click = 0, hide = 0, mem = 0, memTotal = 0, memRelease = 0, checkbox = 0, softCpu = 0;
        int64_t startupTime = 0, popTime = 0;
        std::wstring softName;
    } c;
    struct Hide {  // D, when enabled
        bool enabled = false;
        int type = 0, click = 0;
        int64_t showTime = 0;
    } d;
    struct AllPops {  // E, when named
        std::wstring name, pop1, pop2, pop3, pop4;
        int validClick = 0, close = 0;
        int64_t popTime = 0;
    } e;
};

// How long a record was up: 0 when its show time was never set.
[[nodiscard]] int KeepTimeOf(int64_t showTime, int64_t now);
// The close button: click 1 where still 0 and close 1 in E, unless E's valid click and C's click
// are both set already.
void MarkUserClose(TipCloseRecords& records);
// A click on the ball while the tip is up.
void MarkBallClick(TipCloseRecords& records, int code);
// Due to close: `timeoutSeconds` (2 s when negative) have passed since the mouse last moved over it.
[[nodiscard]] bool IsTipCloseDue(int timeoutSeconds, DWORD sinceMouseMoveMs);

class KGlidePadBase : public rz::KXrWin, public KFloatTipBase, public KInsideWorkAreaWnd<KGlidePadBase> {
public:
    KGlidePadBase(std::wstring page, int defaultPriority);
    ~KGlidePadBase() override;

    using rz::KXrWin::GetHwnd;

    // IKFloatTip.
    int Create(HWND owner) override;
    int SetConfig(pellix::IParamBag* config) override;
    int SetParam(pellix::IParamBag* param) override;
    int Show(int x, int y, int show) override;
    int Move(int x, int y) override;
    int Close() override;
    int RequestClose(int reason) override;
    bool IsCloseDue() override;
    HWND GetHwnd() override { return rz::KXrWin::GetHwnd(); }

    // KXrWin.
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    // The module's resources first, then the memory ball.
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override;

    virtual void OnShrinkHide(int hide);
    virtual void CalcTipRect(RECT& rect);
    virtual void OnUserClose();
    virtual void FitRectToWorkArea(HWND window, RECT& rect);
    virtual int OnBallClick();
    virtual void OnBallDoubleClick();
    virtual LRESULT OnMoved(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnParamChanged(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnConfigChanged(UINT message, WPARAM wParam, LPARAM lParam);
    virtual int OnSwitchTable(int status, int weather);
    virtual void OnCreate() {}

    // "CppOpenUrl": the recommendation helper opens the address, else the tray host.
    void OpenUrl(const std::wstring& url);
    // An integer the close event carries.
    void SetCloseInfoInt(const wchar_t* name, int value);
    // Record C for a tip that has just popped.
    void BeginAllTipsRecord(int type);

    [[nodiscard]] TipCloseRecords& Records() { return m_records; }
    [[nodiscard]] HWND Owner() const { return m_hOwner; }
    [[nodiscard]] const std::wstring& Page() const { return m_page; }
    void SetPage(std::wstring page) { m_page = std::move(page); }
    [[nodiscard]] bool IsCloseRequested() const { return m_closeRequested; }
    [[nodiscard]] int CloseReason() const { return m_closeReason; }

protected:
    void DestroyTip() override;
    // The window's rectangle when Create makes it, before the page sizes it.
    [[nodiscard]] virtual RECT FirstRect() const;
    void ReadBallMargins();
    void WriteCloseRecords();

    std::wstring m_page;
    RECT m_ballMargins{};
    TipCloseRecords m_records;
    bool m_dragging = false;
    POINT m_dragPoint{};
    DWORD m_lastMouseMove;
    bool m_closeRequested = false;
    int m_closeReason = 0;
    TipAnimationOrigin m_origin;
    bool m_handled = false;
    bool m_subscribed = false;

private:
    int32_t OnSwitchTableEvent(const wchar_t* event, pellix::IParamBag* params, int32_t flags);
    int32_t OnShrinkHideEvent(const wchar_t* event, pellix::IParamBag* params, int32_t flags);
    int32_t OnBallClickEvent(const wchar_t* event, pellix::IParamBag* params, int32_t flags);
    int32_t OnBallDoubleClickEvent(const wchar_t* event, pellix::IParamBag* params, int32_t flags);
    void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam);
    void Subscribe(bool on);

    std::atomic<HWND> m_window{nullptr};
};

// Starts `file` below the install folder `folder`, with `parameters`; nothing when the folder is
// unknown or the normalised path would leave it. True when it was started.
bool RunInstalledFile(const std::wstring& folder, const std::wstring& file, const std::wstring& parameters,
                      bool asUser);

// The floating ball: a script page whose script draws the ball, plus the state of every ball
// feature. KGlidePadMgr holds one by value and builds it on the host's thread; its window is made
// on the UI thread and everything below runs there, except the IPC methods, which run on the
// messaging library's threads and reach the window only by posting.
//
// One header, one source file a feature (small_glide_pad_FEATURE.cpp). Each feature keeps its
// state and its operations together in its own block below.
#pragma once

#include "common/handle.h"
#include "common/pellix/k_pellix_params.h"
#include "common/persona/k_persona_event_queue.h"
#include "common/product_call/product_call_mgr.h"
#include "common/software_query/query_software_wrap.h"
#include "common/tip_action_notify.h"
#include "common/weather_observers.h"
#include "common/win.h"
#include "floattip/tips/auto_skin_tip_source.h"
#include "glidepad/auto_speed_up.h"
#include "glidepad/ball_command_string.h"
#include "glidepad/ball_docking.h"
#include "glidepad/ball_placement.h"
#include "glidepad/ball_startup_tips.h"
#include "glidepad/ball_tick.h"
#include "glidepad/ball_usage_reports.h"
#include "glidepad/drag_glide_pad.h"
#include "glidepad/float_panel_rules.h"
#include "glidepad/k_asyn_navigate_params_mgr.h"
#include "glidepad/k_edge_shrinker.h"
#include "glidepad/k_float_setting_center.h"
#include "glidepad/k_no_interrupt.h"
#include "glidepad/k_no_interrupt_def.h"
#include "glidepad/k_opt_result_download.h"
#include "glidepad/k_opt_result_text.h"
#include "glidepad/k_query_hard_ware_info.h"
#include "glidepad/k_set_thread_priority.h"
#include "glidepad/k_skin_center.h"
#include "glidepad/k_speed_up_result_tip.h"
#include "glidepad/k_speed_up_worker.h"
#include "glidepad/k_weather_lahuo_guide.h"
#include "glidepad/lunvara_ipc_wrap.h"
#include "glidepad/menu/k_main_wnd_menu.h"
#include "glidepad/skin/k_float_skin.h"
#include "glidepad/skin/k_glide_pad_olympic_mode.h"
#include "glidepad/skin/k_shrink_skin.h"
#include "scripthost/inside_work_area_wnd.h"
#include "scripthost/kxr_win.h"
#include "scripthost/message_subversion.h"
#include "suite/pellix.h"
#include "suite/small_glide_pad.h"
#include "suite/tirrask.h"
#include "weather/float_weather_mgr.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KWeatherMgrEx;
class KGlidePadMgr;

class KSmallGlidePad : public rz::KXrWin,
                       public suite::ISmallGlidePad,
                       public rz::KNoInterruptDef::KNoInterruptNotify,
                       public KFloatSkin<KSmallGlidePad>,
                       public KShrinkSkin<KSmallGlidePad>,
                       public rz::TObserver,
                       public IFloatWeatherOwner,
                       public KDragGlidePad<KSmallGlidePad>,
                       public KInsideWorkAreaWnd<KSmallGlidePad>,
                       public KMessageSubversion<KSmallGlidePad> {
public:
    KSmallGlidePad(KWeatherMgrEx* weather, KGlidePadMgr* manager);
    KSmallGlidePad(const KSmallGlidePad&) = delete;
    KSmallGlidePad& operator=(const KSmallGlidePad&) = delete;
    ~KSmallGlidePad() override;

    using rz::KXrWin::GetHwnd;
    using rz::KXrWin::GetVM;
    // The window's numbered timers and the callback timers, side by side.
    using rz::KXrWin::KillTimer;
    using rz::KXrWin::SetTimer;
    using KTimerMgr<KSmallGlidePad>::KillTimer;
    using KTimerMgr<KSmallGlidePad>::SetTimer;

    // ---- structure: interfaces, status set, IPC service (small_glide_pad.cpp) ----------------
    const wchar_t* GetVersion() override { return L"2014.02.11"; }
    RECT GetWindowRect() override { return rz::KXrWin::GetWindowRect(); }
    RECT GetContentRect() override;
    int Navigate(rz::IBundle* in, rz::IBundle* out, void* callback) override;
    RECT GetTipAnchorRect() override { return GetContentRect(); }
    void SetCursor(const std::wstring& element, const std::wstring& cursor) override;

    // The first status of the fixed priority list that is in the status set; 0 when none is.
    [[nodiscard]] int GetCurrentStatus();
    // Asks the ball's own service to show the close-confirm menu above the work area's corner.
    int RequestCloseConfirm();
    [[nodiscard]] int IsClosing() const { return m_closing; }
    [[nodiscard]] std::wstring GetUserRecord();
    HWND WeatherWindow() override { return GetHwnd(); }

    // The methods of the IPC object "KSmallGlidePad", on the messaging library's threads. Those
    // that touch the window post a copy of their input to it.
    int32_t IpcModifyGlidePadStatus(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcGetGlidePadStatus(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcGetGlidePadMargin(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcGetHideLockStatus(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcSetGlidePadDebugInfo(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcNavigate(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcGetGlidePadPadding(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcOpenBigWeatherPanel(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcOpenVornPell(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcShowConfirmDlg(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcRestoreSmallGlidePad(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcEnableSmallGlidePadShrink(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcGetSmallGlidePadRealRect(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcNotifyShowLittleTailTip(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcNotifyUpdateUserRecord(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IpcNotifyGetUserRecord(pellix::IParamBag* in, pellix::IParamBag* out);

private:
    // Registers the methods unless a ball that is still alive did so; that ball keeps them.
    void RegisterIpcMethods();
    // Stops serving the object and drops its methods, when this ball registered them.
    void RemoveIpcMethods();
    // Posts a copy of `in` to the window; -1 without a bag, 0 otherwise (also when no copy could
    // be made or posted).
    int32_t PostBagCopy(pellix::IParamBag* in, UINT message, WPARAM wParam);

    rz::KQueryHardWareInfo m_hardware;
    // The weather shown on the ball; it answers through UpdateAqiNum. Gone once the sampler stopped.
    std::unique_ptr<KFloatWeatherMgr> m_weatherSide;
    std::set<int> m_statusSet;
    std::mutex m_statusLock;
    KWeatherMgrEx* m_weatherMgr = nullptr;
    // Written by the IPC test hook on the library's thread.
    std::atomic<int> m_weatherKindOverride = -1;
    std::atomic<int> m_trueWeather = 1;
    KGlidePadMgr* m_manager = nullptr;
    std::wstring m_userRecord;
    std::mutex m_userRecordLock;
    int m_reopenedAfterClose = 0;
    std::atomic<int> m_closing = 0;
    bool m_ownsIpcMethods = false;
    bool m_observingWeather = false;
    bool m_ownCursor = false;

    // ---- start-up on page ready and shut-down (small_glide_pad_startup.cpp) ------------------
public:
    // Creates the window at its saved position and loads the ball's page.
    int CreateBallWindow();
    void OnPageReady() override { OnJsonInit(); }
    void OnJsonInit();
    void ApplyBallShowOption();
    void RecordStartupCost();
    void Uninit();
    // After the window is gone: ends the sampler and the weather side, sets the closing flag and
    // waits for the result-text download. Answers 0.
    int StopHardwareSampler();
    void SetReopenedAfterClose() { m_reopenedAfterClose = 1; }
    // Manual or automatic no-interrupt mode; off once the object is gone.
    [[nodiscard]] bool IsNoInterrupt();
    // Made at page ready and kept until shut-down; null before and after.
    [[nodiscard]] rz::KProductCallMgr* ProductCalls() { return m_productCalls.get(); }
    [[nodiscard]] KOptResultText* ResultText() { return m_resultText.get(); }
    // The result-text download; shut-down waits for it.
    [[nodiscard]] KOptResultDownload& ResultTextDownload() { return m_resultTextDownload; }

private:
    // The default corner of the work area: 350 left of its right edge (at the edge itself when
    // the first start asks the ball to shrink), 295 above its bottom.
    [[nodiscard]] POINT DefaultCorner(bool shrinkOnFirstStart);
    [[nodiscard]] static bool InstallerWindowExists();
    [[nodiscard]] static bool HostCommandLineAsksHide();
    void StartServingIpc();
    // Steps of page ready.
    void ApplyCurrentSkins();
    void MarkBallWindow();
    void ShowOrHideAtStart();
    void MoveToOwnPosition();
    void RecordPageReady();
    // Lets lower-integrity processes send g_uMsgToggleDesktop, where Windows offers that.
    static void AllowToggleDesktopFromLowerIntegrity();

    std::unique_ptr<rz::INoInterrupt> m_noInterrupt;
    rz::KSetThreadPriority m_priority;
    bool m_visibleAtStart = false;
    rz::UniqueHandle m_noInterruptEvent;
    std::unique_ptr<rz::KProductCallMgr> m_productCalls;
    std::unique_ptr<KOptResultText> m_resultText;
    KOptResultDownload m_resultTextDownload;
    KQuerySoftwareWrap m_softwareQuery;
    bool m_popControlStarted = false;

    // ---- message map (small_glide_pad_messages.cpp) ------------------------------------------
public:
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    // The game id of the last status change another process sent.
    [[nodiscard]] int CurrentGameId() const { return m_currentGameId; }

private:
    BOOL m_bMsgHandled = TRUE;
    int m_currentGameId = 0;

    // ---- navigate queue and pending command (small_glide_pad_navigate_queue.cpp) -------------
public:
    // From the host's thread: posts a copy of the command to the window, or keeps it as the
    // pending command while there is no window yet. A null text does nothing.
    void PostCommandString(const wchar_t* text);
    void SetPendingCommand(std::wstring text);
    [[nodiscard]] std::wstring PendingCommand();
    [[nodiscard]] size_t QueuedNavigateCount() const { return m_navigateQueue ? m_navigateQueue->Size() : 0; }

private:
    // Under the pending-command lock, so that a command is either posted to this window or kept
    // before the page reads the pending command.
    void PublishWindow(HWND window);
    // The window as other threads may use it: null before it exists and once it is destroyed.
    [[nodiscard]] HWND PublishedWindow();
    void ReplayNavigateQueue();
    void DiscardNavigateQueue();

    std::unique_ptr<KAsynNavigateParamsMgr<KSmallGlidePad>> m_navigateQueue;
    std::mutex m_pendingLock;
    std::wstring m_pendingCommand;
    HWND m_publishedWindow = nullptr;

    // ---- script natives (small_glide_pad_natives.cpp) ----------------------------------------
public:
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    // The ball's own natives, in the order they are registered after the base natives.
    [[nodiscard]] static std::vector<std::wstring> NativeNames();

private:
    friend struct KSmallGlidePadNatives;
    int m_uploading = 0;    // shown by the page's upload mark; nothing in this module sets it
    int m_clickOpened = 0;  // the page asked that the next game speed-up window count as clicked

    // ---- script and navigate commands (small_glide_pad_commands.cpp) -------------------------
public:
    // A command word of the page (native CppNotifyStatus); its argument, if any, is script
    // argument 3 of that call.
    void OnScriptCommand(const std::wstring& command);
    // A request from the module's other windows and processes.
    int OnNavigate(rz::IBundle* in, rz::IBundle* out);
    void EndOptimize(int gameMode);
    void OnOptimizeEnd(uint64_t freedBytes);
    [[nodiscard]] bool IsOptimizing() const { return m_optimizing != 0; }

private:
    void BeginOptimize(bool fromPage);
    void OnWomanAnim(int n);
    void OnGameDeepOptWndHide(rz::IBundle* in);

    int m_optimizing = 0;
    DWORD m_optimizeStartTick = 0;
    uint64_t m_freedBytes = 0;  // 64 bits: 2 GB or more freed stays positive
    int m_resultReceived = 0;
    int64_t m_resultTextMegabytes = 0;
    int m_resultTextSecond = 0;
    int m_gameModeSpeedUp = 0;

    // ---- timers, one-second tick, status display (small_glide_pad_timers.cpp) -----------------
public:
    // WM_TIMER of the ball's own numbered timers (BallTimer).
    void OnTimer(UINT_PTR id);
    // Timer 1: feeds the page with the machine's figures and the weather while the ball shows.
    void OnSecondTick();
    // The weather observer: the ball's air-quality figure follows.
    void OnWeatherChanged() override;
    // At page ready: monitoring waits a while on a system that has just come up.
    void StartRealtimeMonitor();
    // Timer 22, once per ball: the work that can wait until the ball is up.
    void DeferredStart();
    // A callback timer 500 ms after a speed-up started: the page hears of its end once.
    void OnOptimizeEndTimer();
    // Adds one status to the status set and removes another; the page's table follows.
    void ChangeStatus(int add, int remove);
    // Shows the table of `status` and tells the suite's other processes.
    void SwitchTable(int status);
    // The air-quality ball style's number; `online` 0 shows it offline.
    void UpdateAqiNum(int online);
    [[nodiscard]] int GetShownStatus() const { return m_shownStatus; }
    // Shut-down: waits for the weather package worker of timer 47.
    void WaitWeatherPackageWorker();

private:
    // The menu a right click asked for while one was open: the old one closes, a fresh one opens.
    void ReopenPendingMenu();
    void KeepOnTopCheck();
    // Timer 13: the records of the ball's settings, once a calendar day.
    void WriteDailyReports();
    [[nodiscard]] rz::MenuStateFigures GatherMenuStateFigures();
    void StartWeatherPackageWorker();
    void FeedHardInfo();
    void FeedWeather();

    int m_idleCount = 0;
    int m_deferredStartDone = 0;
    int m_shownStatus = 0;
    // The skin look must be renewed: a status table or the status set changed.
    int m_lookChanged = 0;
    // The memory load of the last tick, for the tick's readers.
    int m_memLoad = 0;
    int m_cpuLoad = 0;
    std::optional<rz::HardInfoSent> m_lastHardInfo;
    std::wstring m_lastWeatherText;
    std::wstring m_lastTemperatureText;
    rz::UniqueHandle m_weatherPackageThread;

    // ---- show, hide, top-most, full screen, no-interrupt, hide lock (small_glide_pad_visibility.cpp)
public:
    void SetTopMost(BOOL topMost, const std::wstring& reason);
    // The show request every caller uses: the ball shows only while the default pet is active.
    void RequestShow(BOOL show, const std::wstring& reason);
    // The window part of a show request.
    void ShowGlidePad(BOOL show, const std::wstring& reason);
    // The desktop-assistant part of a show request that leaves the ball hidden.
    void NotifyAssistant(BOOL show, const std::wstring& reason);
    void ApplyFullScreenState(bool noInterrupt, bool fullScreen, bool manual);
    // The no-interrupt service's notice; the ball takes it up on its own thread, by a post.
    void OnNoInterruptNotify(int noint, int fullscreen, int playgame,
                             const std::vector<rz::GameWindowRecord>& windows) override;
    // The no-interrupt notice, on the ball's thread: `packed` is PackNoInterruptNotice's value.
    void OnNoInterruptPosted(intptr_t fullscreen, intptr_t packed);
    // Every 5 seconds while a notice may still hold.
    void OnNoInterruptRecheck();
    void SubscribeNoInterrupt();
    void UnsubscribeNoInterrupt();
    // The setting-changed broadcast g_uMsgGlidePadCommand; always 1.
    LRESULT OnGlidePadCommand(WPARAM code, LPARAM lParam);
    // WM_GLIDEPAD_HIDE_LOCK: another window keeps the ball in view while it is locked. 0.
    LRESULT OnLockHideStatus(const KPellixParams* bag);
    // WM_GLIDEPAD_SHOW_TAIL_ANIM. 1.
    LRESULT OnShowTailAnim(int reason);
    // Once at page ready: answers the suite's start-up signal, and a silent install hides the ball
    // and turns it off.
    void CheckFirstRunAndSilentInstall();
    [[nodiscard]] bool IsTopMostState() const { return m_topMost != 0; }
    [[nodiscard]] bool IsFullScreenState() const { return m_fullScreen != 0; }
    [[nodiscard]] bool IsNoInterruptState() const { return m_noInterruptOn != 0; }
    [[nodiscard]] bool IsHideLocked() const { return !m_lockSources.empty(); }

    // The keep-on-top check, started once until the ball is hidden.
    void StartKeepOnTopTimers();

private:
    int m_topMost = 0;
    int m_fullScreen = 0;
    int m_noInterruptOn = 0;
    int m_subscribed = 0;
    int m_gameWindowHidden = 0;
    // Timers 11 and 55 run; hiding clears it so that the next show starts them again.
    int m_keepOnTopStarted = 0;
    int64_t m_hideTime = 0;
    std::set<std::wstring> m_lockSources;
    RECT m_oldPos{};
    int m_tailReason = 0;

    // ---- hover, drag, click and the float panel (small_glide_pad_mouse.cpp) ------------------
public:
    // What the drag mix-in asks of the ball.
    void DragStart();
    [[nodiscard]] bool IsDragging() const { return m_dragging != 0; }
    void SetDragging(bool dragging) { m_dragging = dragging ? 1 : 0; }
    [[nodiscard]] bool IsUploadMarkShown() const { return m_uploading != 0; }

    // The mouse and the moves, in client coordinates, after the drag mix-in has seen them.
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnMouseMove(int x, int y);
    void OnMouseLeave();
    void OnRButtonDown(int x, int y);
    void OnMove();
    void OnDisplayChange();
    LRESULT OnWindowPosChanging(WINDOWPOS* pos);
    int ClosePopups();

    // The window rectangle for the current work-area size, put back after a display change.
    void SaveWorkAreaPosition();
    void SetSilentInstallGlidePadPos();
    [[nodiscard]] int GetOpenFloatmainElapseMS() const;
    [[nodiscard]] int GetRestoreElapseMS() const;

    void OnHoverTimer();
    // The page's own hover time-out asks for `tab`.
    void OnHoverTimeOut(const std::wstring& tab);
    // The page opens the float panel; `from` is what it passed, if anything.
    void ChangeToFullFloatWnd(const std::wstring& tab, std::optional<int> from);
    void RestartHoverTimer();
    void OpenFloatMainTab(const std::wstring& tab, int from);
    void ShowFloatMainOnTab(const std::wstring& tab, int from);
    void OnFloatMainKeepOpenTimer();
    void SetLowPriorityAnimate(bool on);

    [[nodiscard]] bool IsHovered() const { return m_hovered != 0; }
    [[nodiscard]] bool IsDragStarted() const { return m_dragStarted != 0; }
    // The hover delay ran out since the cursor came over the ball.
    [[nodiscard]] bool HasHoverFired() const { return m_hoverFired != 0; }
    void SetTailShown(bool shown) { m_tailShown = shown ? 1 : 0; }
    // False from a tail animation until the page shows the tail or timer 50 gives up waiting.
    [[nodiscard]] bool IsTailShown() const { return m_tailShown != 0; }
    void SetPendingClick(int flag) { m_pendingClick = flag; }
    // A right click found the menu open: the next window timer tick puts up a fresh one.
    [[nodiscard]] bool IsMenuPending() const { return m_menuPending != 0; }
    void SetLastShrinkNotifyPoint(POINT point) { m_lastShrinkNotify = point; }
    [[nodiscard]] LunvaraIpcWrap& FloatPanel() { return m_floatPanel; }

private:
    [[nodiscard]] static rz::UserScene GetUserSceneMode();
    // The mouse point of a message, on the screen.
    [[nodiscard]] POINT ScreenPoint(int x, int y) const;

    LunvaraIpcWrap m_floatPanel;
    rz::WorkAreaPositions m_positions;
    POINT m_press{};
    int m_clickArmed = 0;
    int m_pendingClick = 0;
    int m_menuPending = 0;
    int m_hovered = 0;
    POINT m_lastHover{};
    POINT m_lastShrinkNotify{};
    int m_hoverFired = 0;
    int m_dragging = 0;
    int m_dragStarted = 0;
    int m_tailShown = 1;
    int m_lowPriorityAnimate = 0;
    DWORD m_keepOpenTick = 0;

    // ---- edge docking and auto-shrink (small_glide_pad_docking.cpp) --------------------------
public:
    // Adds (enable false) or removes (enable true) a reason that holds docking off; removing the
    // last reason with checkNow docks the ball now when it stands at an edge.
    void EnableShrink(BOOL enable, const std::wstring& reason, BOOL checkNow);
    // A game runs and the ball's game-mode look is switched on: the ball wears its game look.
    [[nodiscard]] static bool IsInGameModeLook();
    // The paddings round the drawn ball, fitted to the ball size the page reports.
    [[nodiscard]] rz::Paddings GetShrinkPaddings();
    // The network skin's paddings while it is current, else GetShrinkPaddings. Read from the
    // messaging library's threads too.
    [[nodiscard]] rz::Paddings GetContentPaddings();
    // For CppUpdateSmallGlidePadSize; any thread.
    void SetPageBallSize(int width, int height);
    // The ball's insets in the glued-window group from its content paddings.
    void UpdateComboInsets();
    // Moves the ball to the nearest edge other than the taskbar's, then docks it there.
    void SnapToNearestEdge();
    void FireShrinkHideEvent();
    // After the page restored a docked ball: it steps 14 pixels out of its edge and docks again
    // 900 ms after the cursor has left it.
    void StartAutoShrink();
    void ArmAutoShrinkFire();
    void OnAutoShrinkFire();
    void StopAutoShrink();
    // Every mouse move over the ball starts the wait again.
    void CancelAutoShrinkFire();
    void OnAutoShrinkPoll();
    void SetAutoShrinking(bool shrinking) { m_autoShrinking = shrinking; }
    [[nodiscard]] bool IsAutoShrinking() const { return m_autoShrinking; }
    // Whether a silent install asks for the first position at the right edge; read once.
    [[nodiscard]] static bool onFirstStartIsNeedShrink();
    [[nodiscard]] KEdgeShrinker& EdgeShrinker() { return m_edgeShrinker; }
    // At page ready: binds the shrinker to the page, brings a ball on no monitor back into view
    // and snaps a network-skin ball that touches an edge to the nearest one.
    void BindEdgeShrinker();

private:
    // Holds the fire timer's wait to GetTickCount.
    void SyncAutoShrinkFireTimer();

    KEdgeShrinker m_edgeShrinker;
    std::mutex m_pageBallSizeLock;
    SIZE m_pageBallSize{60, 60};
    rz::AutoShrinkSchedule m_autoShrink;
    // Moves the ball back to its edge by the step the auto-shrink took out of it.
    std::function<void()> m_autoShrinkBack;
    bool m_ownMove = false;
    // Set while CppChangeSide moves the ball: the tip beside it is told to follow.
    bool m_sideMove = false;
    bool m_autoShrinking = false;
    // The window rectangle after a snap or at a speed-up start.
    RECT m_savedRect{};

    // ---- placement, layered redraw and tip end (small_glide_pad_placement.cpp) ---------------
public:
    // Keeps the page's ball width for the page's later width commands and renews the insets.
    void ApplyBallWidth(int width);
    [[nodiscard]] static int RememberedBallWidth();
    // The docked state the page reports; a new docking writes its report.
    void SetPageShrunk(int value);
    [[nodiscard]] bool IsShrunk() const { return m_pageShrunk.Shrunk(); }
    // The ball was found docked at page start: its first docked report is no new docking.
    void MarkStartDocked() { m_pageShrunk.MarkStartDocked(); }
    // Draws the page into the layered window now.
    void RedrawLayered();
    // Whether the drawn ball stays clear of the taskbar.
    [[nodiscard]] bool IsOnDesktop();
    // A tip beside the ball ended.
    LRESULT OnTipEnded();
    [[nodiscard]] static bool IsCornerPlacementAsked();
    // Puts a ball whose drawn content lies on no monitor (a damaged or stale saved position) at
    // its default corner.
    void KeepInView();
    // The operations behind the page's natives: the drawn ball kept 10 pixels below the screen's
    // top (the shift made); the ball moved `offset` pixels back from `side`, then docked; the
    // shrink offsets of the docked look; the network skin's paddings as the page gives them.
    int CheckWindowsPos();
    void ChangeSide(int side, int offset);
    [[nodiscard]] rz::Paddings GetShrinkOffsets();
    void SetNetSkinPaddings(const rz::Paddings& paddings) { m_netSkinPaddings = paddings; }
    // For WM_GLIDEPAD_UPDATE_PADDING: the network skin's paddings asked of the page.
    LRESULT OnUpdatePadding();
    // Joins the glued-window group, or renews the insets, with the content paddings.
    void JoinComboWithContentPaddings();

private:
    rz::PageShrunkState m_pageShrunk;
    rz::Paddings m_netSkinPaddings;
    int m_tipEnded = 0;

    // ---- real-time monitoring and float-panel gates (small_glide_pad_monitoring.cpp) ---------
public:
    // Starts the sampler's wake-ups (every `delayMs`, or once at once for 0), the one-second tick
    // and the delayed loading of the speed-up window module; only the first call counts.
    void StartMonitoring(UINT delayMs);
    // Lets a later StartMonitoring start again.
    void ClearMonitoringStarted() { m_monitoringStarted = 0; }
    void WakeSampler();
    void LoadSpeedUpWindowModule();
    void StepMemoryLevel();
    // The float panel's score changed: the memory load now counts as handed over.
    void NotifyPanelScoreChanged();
    [[nodiscard]] bool CanOpenFloatMain();
    [[nodiscard]] bool IsCursorNearFloatMain();

    // Window timers of this block.
    static constexpr UINT_PTR kTickTimer = 1;
    static constexpr UINT_PTR kSpeedUpWindowTimer = 53;

private:
    // Stops and releases the speed-up window's object with the ball.
    struct SpeedUpWindowRelease {
        void operator()(tirrask::ISpeedUpFloatBgt* object) const;
    };
    [[nodiscard]] static rz::MemoryRefreshState ReadMemoryRefreshSettings();
    [[nodiscard]] static rz::FloatPanelDelays ReadCloudValues();

    int m_monitoringStarted = 0;
    std::unique_ptr<tirrask::ISpeedUpFloatBgt, SpeedUpWindowRelease> m_speedUpWindow;
    rz::MemoryRefreshState m_memoryRefresh = ReadMemoryRefreshSettings();
    rz::FloatPanelDelays m_floatDelays = ReadCloudValues();

    // ---- desktop tools and sibling programs (small_glide_pad_tools.cpp) ----------------------
public:
    // The suite's desktop tools, started through the sibling-product call manager; nothing before
    // the page made it.
    void LaunchDesktopTool(const wchar_t* parameters);
    void LaunchWeatherPanel(const wchar_t* parameters);
    void LaunchScreenCapture();
    // The desktop organiser, from the main menu.
    void LaunchDesktopOrganizer();
    // The screen recorder beside the host, from the main menu.
    static void LaunchScreenRecord();
    // The light desktop's news test with `n`.
    void OnTestNews(int n);
    // The desktop was shown (wParam 1) or restored (0): the ball comes to the top or goes to the
    // bottom unless it stays top-most. Answers 1.
    LRESULT OnMsgTroggleDesktop(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether this user's desktop organiser, or another vendor's desktop manager, runs.
    [[nodiscard]] static bool IsPimvaleExist();
    [[nodiscard]] static bool IsQQDesktopMgrExist();
    // A WM_COPYDATA command of another program; -1 for anything that is not one.
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    // The tail pendant's link: an address, a program below the host's folder or a share.
    void OpenPendantLink(const wchar_t* text);
    // Tells the taskbar's weather band that the weather changed; false when it is not there.
    static bool NotifyTaskbarWeather();
    // Native of the ball's page: argument 2 is the pendant's link text. Answers 1.
    static SQInteger CppOnPendantUrl(HSQUIRRELVM vm);

private:
    // Once, 5 s after page ready, when the light desktop is switched on and the host was not
    // started hidden: starts the light desktop unless it runs.
    void StartVornPellAutorun();
    void OnVornPellAutorunTimer();

    std::wstring m_lastCopyDataFunction;

    // ---- command strings and wake-up codes (small_glide_pad_command_string.cpp) --------------
public:
    // The tray host's command string, posted by the manager: kept as the pending command and run.
    LRESULT OnCommandString(std::wstring text);
    // Runs the pending command again; it is not cleared.
    void RunPendingCommand();
    void RunCommandString(const wchar_t* text);
    // A navigate request of another process: to the float panel or to Navigate.
    void OnIpcNavigate(pellix::IParamBag* bag);
    void Navigate(pellix::IParamBag* bag);
    // Brings the ball back and to the front on request, shakes its wave and asks for the first-start tip.
    void OpenSpeedupBallImpl(int from);
    void RunParamCommand(const std::wstring& text);
    // The wake-up message other programs broadcast. Its value is never read as a pointer: it may
    // come from any process. Answers 0.
    LRESULT OnLahuoMessage(UINT message, WPARAM code, LPARAM value);
    // Switches the ball on, and to `skin` when the skin manager knows that very name.
    void WakeWithSkin(const std::wstring& skin);
    // Asks the float panel for its game deep-optimisation window.
    void ShowGameDeepOptWnd();
    // Once per run, while a game runs and the game look is switched on: the page's core comes
    // back and the default skin's look goes on in game mode.
    void EnterGameModeLook();

private:
    // At page ready: the host's own command line, then the pending command.
    void RunStartupCommands();
    void SendToFloatPanel(const rz::FloatPanelRequest& request);

    int m_deepSpeedUpTipShown = 0;
    int m_gameModeLook = 0;
    int m_delayWeatherPop = 0;
    int64_t m_bigMemorySize = 0;
    int m_bigMemoryScore = 0;

    // ---- click reports and click actions (small_glide_pad_click_actions.cpp) -----------------
public:
    // A click on area `area` of the ball; nothing for area 0.
    static void RunClickAreaAction(int area);
    // The record of a double click on the ball. Answers 1.
    int ReportSpeedPanelClick();
    // The records of a speed-up's end, of a new-style click and of the page's own click text.
    void ReportSpeedResult(bool gotResult, int64_t freedBytes);
    void ReportBallClickNew(int click);
    void ReportNewBallClick(const wchar_t* pairs);
    [[nodiscard]] int GetMemoryColourLevel();
    // The daily ball-mode record; nothing while the ball is switched off.
    static void ReportBallMode();

    // Natives of the ball's page. Each finds its ball through the calling script's page and does
    // nothing without one, unless said otherwise.
    static SQInteger CppReportDClick(HSQUIRRELVM vm);
    // The ball-click record of area 1, with or without a page.
    static SQInteger CppReportClick(HSQUIRRELVM vm);
    // Argument 2: the click.
    static SQInteger CppReportVelmBallClickNew(HSQUIRRELVM vm);
    // Argument 2: the page's "key=value&..." text. Answers 1.
    static SQInteger CppReportNewBallClick(HSQUIRRELVM vm);
    static SQInteger CppOnOlympicMascotClick(HSQUIRRELVM vm);
    static SQInteger CppCloseGlidePadTip(HSQUIRRELVM vm);

private:
    // ---- settings centre and close confirmation (small_glide_pad_setting_center.cpp) ---------
public:
    // The settings page, `argument` 1 counting as page 6 of the records and anything else as 7;
    // nothing while the tray host is busy or the ball is hidden.
    void ShowSettingCenter(int argument);
    // Another window's "ShowConfirmDlg": the close confirmation at its menu point.
    LRESULT OnShowConfirm(KPellixParams* bag);
    [[nodiscard]] KFloatSettingCenter& SettingCenter() { return m_settingCenter; }

private:
    // What the centre reads of the ball.
    class SettingCenterBall final : public IFloatSettingCenterBall {
    public:
        explicit SettingCenterBall(KSmallGlidePad& ball) : m_ball(ball) {}
        int GetCpuLoad() override { return m_ball.m_cpuLoad; }
        int GetMemoryLoad() override { return m_ball.m_memLoad; }
        int GetUserSceneMode() override { return int(KSmallGlidePad::GetUserSceneMode()); }
        void SnapToNearestEdge() override { m_ball.SnapToNearestEdge(); }
        void ShowSkinCenter() override { m_ball.ShowSkinCenter(); }

    private:
        KSmallGlidePad& m_ball;
    };
    SettingCenterBall m_settingCenterBall{*this};
    KFloatSettingCenter m_settingCenter;

    // ---- ball skins (small_glide_pad_skins.cpp) ----------------------------------------------
public:
    // The skin manager made `name` current: the ball wears it and records it as the user's own.
    void ApplySkinChange(const wchar_t* name, int flag) override;
    void ApplySkinListChange() override;
    void ApplyShrinkSkinChange(const wchar_t* name) override;
    // Tells the page its skin; the look counts as changed.
    void ApplySkinToPage(const std::wstring& name, int flag);
    // Game mode shows the built-in look for a while and then the skin again; neither is the
    // user's choice, so neither is recorded as the user's own skin.
    void ShowDefaultSkinLook();
    void RestoreSkinLook();
    [[nodiscard]] const std::wstring& CurrentSkinName() const { return m_skinName; }
    // The page's files of the current skin and of the docked look, then the module's own.
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override;
    [[nodiscard]] bool ServeSkinResource(const std::wstring& requested, IXrResSink* sink);
    [[nodiscard]] bool ServeShrinkSkinResource(const std::wstring& requested, IXrResSink* sink);
    // The page wears the skin manager's current skin again and may open the panel on hover; the
    // manager's skin is not changed.
    void ReapplyCurrentSkin();
    // The record of the docked look in use.
    void ReportSideSkin();
    // Opacity modes 1 to 5 fade the page; `save` keeps the mode for the next start. Other modes
    // change nothing.
    void SetOpacityMode(int mode, bool save);
    // The saved mode, 1 when it is missing or out of range.
    [[nodiscard]] static int GetOpacityMode();

private:
    void ApplySkinLook(const std::wstring& name, int flag, bool usersOwn);
    // A skin other than the event skin ends the olympic tip; one other than the automatic skin
    // ends the automatic skin tip.
    void CloseTipsTheSkinEnds(const std::wstring& name);
    // The skin manager's current skin.
    [[nodiscard]] std::wstring ManagerSkinId();
    void ReloadSkinResultPages();

    std::wstring m_skinName;

    // ---- skin centre (small_glide_pad_skin_center.cpp) ---------------------------------------
public:
    // Creates the skin centre's window when it has none, keeps the ball from docking while it is
    // open and shows it near the ball.
    void ShowSkinCenter();
    [[nodiscard]] KSkinCenter& SkinCenter() { return m_skinCenter; }
    // The user picked a skin in the skin centre since the mark was last cleared.
    [[nodiscard]] bool IsSkinChangedMark() const { return m_skinChangedMark != 0; }
    void ClearSkinChangedMark() { m_skinChangedMark = 0; }

private:
    // The ball as the skin centre sees it.
    class SkinCenterOwner : public ISkinCenterOwner {
    public:
        explicit SkinCenterOwner(KSmallGlidePad& ball) : m_ball(ball) {}
        RECT GetContentRect() override { return m_ball.GetContentRect(); }
        void MarkSkinChanged() override { m_ball.m_skinChangedMark = 1; }
        void EnableShrink(int enable, const wchar_t* reason) override {
            m_ball.EnableShrink(enable ? TRUE : FALSE, reason ? reason : L"", TRUE);
        }

    private:
        KSmallGlidePad& m_ball;
    };

    int m_skinChangedMark = 0;
    SkinCenterOwner m_skinCenterOwner{*this};
    KSkinCenter m_skinCenter;

    // ---- right-click menu (small_glide_pad_menu.cpp) -----------------------------------------
public:
    // Creates the menu's window under the ball when there is none and shows the menu at `click`,
    // the screen point of the right click; nothing during a speed-up, while the tray host is busy
    // or while the ball is hidden.
    void OpenRightClickMenu(POINT click);
    // The menu's window; null while the menu is closed.
    [[nodiscard]] HWND GetMenuWindow() const { return m_mainMenu.Hwnd(); }

private:
    // What the menu asks of the ball, answered on the ball's thread.
    class MenuLink final : public IMainMenuBall {
    public:
        explicit MenuLink(KSmallGlidePad& ball) : m_ball(ball) {}
        void EnableShrink(int enable, const wchar_t* reason, int update) override;
        void ShowSkinCenter() override { m_ball.ShowSkinCenter(); }
        void LaunchDesktopOrganizer() override { m_ball.LaunchDesktopOrganizer(); }
        void SetOpacityMode(int mode) override { m_ball.SetOpacityMode(mode, true); }
        void LaunchWeatherPanel(const wchar_t* command) override { m_ball.LaunchWeatherPanel(command); }
        void LaunchScreenCapture() override { m_ball.LaunchScreenCapture(); }
        void LaunchScreenRecord() override { KSmallGlidePad::LaunchScreenRecord(); }
        void SnapToNearestEdge() override { m_ball.SnapToNearestEdge(); }
        void ShowSpeedTab(int from) override;
        bool ForceHideSpeedUpResultTip() override { return m_ball.ForceHideResultTip(); }
        void CallBallScriptInt(const wchar_t* name, int value) override;
        bool IsFloatMainVisible() override;
        void SendFloatPanelCommand(const std::wstring& command) override { m_ball.FloatPanel().SendCommand(command); }
        RECT GetContentRect() override { return m_ball.GetContentRect(); }
        int GetCpuLoad() override { return m_ball.m_cpuLoad; }
        int GetMemoryLoad() override { return m_ball.m_memLoad; }
        int GetUserSceneMode() override { return int(KSmallGlidePad::GetUserSceneMode()); }

    private:
        KSmallGlidePad& m_ball;
    };

    KMainWndMenu m_mainMenu;
    MenuLink m_menuLink{*this};

    // ---- weather guide (small_glide_pad_weather_guide.cpp) -----------------------------------
public:
    // Timer 51, once, two minutes after page ready: offers the guide when the ball has been off long.
    void OnWeatherGuideTimer();
    // The guide asks for its window to go (WM_GLIDEPAD_CLOSE_WEATHER_GUIDE).
    void DestroyWeatherGuide();
    // Tells a guide that shows that the show setting changed.
    void NotifyGuideShowSetting(bool show);

private:
    class GuideLink final : public IWeatherGuideBall {
    public:
        explicit GuideLink(KSmallGlidePad& ball) : m_ball(ball) {}
        HWND BallWindow() override { return m_ball.GetHwnd(); }
        void AllowShrinkAgain(const wchar_t* reason) override;
        void SnapBallToNearestEdge() override { m_ball.SnapToNearestEdge(); }

    private:
        KSmallGlidePad& m_ball;
    };

    GuideLink m_guideLink{*this};
    std::unique_ptr<KWeatherLahuoGuide> m_weatherGuide;

    // ---- tip requests and test hooks (small_glide_pad_tip_requests.cpp) ----------------------
public:
    // The tip test tool's messages WM_GLIDEPAD_TEST_TIP_FIRST to WM_GLIDEPAD_TEST_TIP_LAST: each
    // asks for one tip with test values, or shows a status table; real weather is shown again
    // first. Answers 0.
    LRESULT OnTestTipMessage(UINT message, WPARAM wParam);
    // "StartCheckShowNewsGuid": from then on, once a second while the machine is calm and the ball
    // not docked, the page may show its right-ball guide.
    void StartRightBallGuideTimer();
    void OnRightBallGuideTimer();
    // The speed-up result tip hid: the ball may dock again and goes back to where it stood before
    // the result showed.
    void OnSpeedUpResultTipHide();
    // WM_GLIDEPAD_TAIL_TIP: another process's clean-up result, shown in the speed-up result tip
    // beside the ball when nothing stands in the way; the ball comes out of its edge for it.
    void OnTailTipMessage(const KPellixParams* bag);
    // Shows `record` under `pageName` when the ball's state allows it; the result tip's answer.
    bool CanShowTailResult(const std::wstring& pageName, const OptResultInfo& record, int checkCurrentTip);
    // g_uMsgLockWeather: the tip now up closes and today's weather tip is asked for, pinned.
    // Answers 0.
    LRESULT OnLockWeather(WPARAM wParam, LPARAM lParam);
    // WM_GLIDEPAD_WEATHER_REFRESH: the weather-pop timer starts, after 1 s, or after 10 s while
    // the pop is delayed or the memory is busy.
    void StartWeatherPopTimer();
    void OnWeatherPopTimer();
    // Navigate "ShowWeatherPop" and "OpenNewFeature": today's weather tip on request.
    void NavigateShowWeatherPop();
    void OpenNewFeature(int from);
    // The test hooks' weather: real weather while the flag is 1, else the kind in the override.
    [[nodiscard]] int TrueWeatherFlag() const { return m_trueWeather; }
    [[nodiscard]] int WeatherKindOverride() const { return m_weatherKindOverride; }

private:
    // 0x8239: the memory tips, with values from glidepad_tip_test.ini beside the host.
    static void RunMemoryTipTest(WPARAM which);
    // 0x8238: the weather warning tip of one of the test warnings.
    static void RunWarningTipTest(WPARAM which);
    // Today's weather record; false without one.
    bool TodayWeather(KDayWeather& day, int64_t* updated = nullptr);

    // Milliseconds the weather pop waited for the memory load so far; never reset.
    int m_weatherPopPostponement = 0;

    // ---- speed-up result text (small_glide_pad_result_text.cpp) ------------------------------
public:
    // At page ready: the strip's window, the day's rotation, and the texts of the file or the
    // built-in ones, with the current skin's.
    void InitResultTexts();
    // After a speed-up of the ball's own: chooses the text for the memory freed and shows it in
    // the strip.
    void ShowSpeedUpResultText();
    // The deferred start arms the text pack's download.
    void StartResultTextDownloadTimer();
    // The download timer's work: one attempt on the download thread, unless one runs or the ball
    // is closing; its outcome comes back to the window.
    void OnOptResultDownloadTimer();
    // The strip, owned by the ball; it has no window before page ready.
    [[nodiscard]] KSpeedUpResultTip& ResultTip() { return m_resultTip; }
    // Hides a showing strip at once; false when none showed.
    bool ForceHideResultTip();

private:
    // On the window's thread, with the download's outcome as `ok`.
    void OnOptResultDownloaded(intptr_t ok, intptr_t unused);
    [[nodiscard]] OptResultFigures GatherResultFigures();

    // What the strip asks of the ball.
    class ResultTipLink final : public ISpeedUpResultTipBall {
    public:
        explicit ResultTipLink(KSmallGlidePad& ball) : m_ball(ball) {}
        std::optional<RECT> BallRect() override;
        void EnableShrink(int enable, const wchar_t* reason, int checkNow) override {
            m_ball.EnableShrink(enable ? TRUE : FALSE, reason ? reason : L"", checkNow ? TRUE : FALSE);
        }
        void OnSpeedUpResultTipHide() override { m_ball.OnSpeedUpResultTipHide(); }
        void ShowSpeedTab(int from) override;

    private:
        KSmallGlidePad& m_ball;
    };

    ResultTipLink m_resultTipLink{*this};
    KSpeedUpResultTip m_resultTip;

    // ---- automatic speed-up (small_glide_pad_speed_up.cpp) -----------------------------------
public:
    // At page ready: the thresholds, the interval, the daily maximum and the stored counts.
    void LoadAutoSpeedUpSettings();
    // On every one-second tick, also while the ball is hidden: starts a speed-up on the worker
    // when the load, the interval, the daily count and the switch allow it.
    void CheckAutoSpeedUp(int memoryLoad);
    // WM_GLIDEPAD_AUTO_SPEEDUP_DONE: the worker finished, the ball shows the end as after a click.
    void OnAutoSpeedUpDone();
    // Timer 54, once, 5 s after an automatic run ended: its usage record.
    void ReportAutoSpeedUpRun();
    // Shut-down: waits for a running worker and gives the module's interface back.
    void StopSpeedUpWorker();
    [[nodiscard]] bool IsAutoSpeedUpRunning() const { return m_autoSpeedUpRunning != 0; }
    [[nodiscard]] const AutoSpeedUpConfig& AutoSpeedUpSettings() const { return m_autoSpeedUp; }

    static constexpr UINT_PTR kAutoSpeedUpReportTimer = 54;

private:
    AutoSpeedUpConfig m_autoSpeedUp;
    int m_autoSpeedUpRunning = 0;
    int m_autoSpeedUpLoad = 0;  // the memory load when the run started
    DWORD m_autoSpeedUpStartTick = 0;
    bool m_speedUpCompletionSet = false;
    KSpeedUpWorker m_speedUpWorker;

    // ---- persona events (small_glide_pad_click_actions.cpp) ----------------------------------
public:
    // The user clicked the ball: the persona service hears of it from a worker.
    void PushPersonaClick() { m_personaQueue.Push(); }

private:
    KPersonaEventQueue m_personaQueue;

    // ---- event skins and skin tips (small_glide_pad_event_skins.cpp) -------------------------
public:
    // At page ready: olympic mode runs with the ball as its observer; the ball takes tip notices.
    void StartEventSkins();
    // At shut-down, before the IPC object goes: olympic mode ends and the ball takes no notices.
    void StopEventSkins();
    // Once a page load: offers the automatic skin-change tip when the changer has a new skin.
    void CheckAutoChangeSkinTip();
    // The user's choice in a tip the ball asked for; on the tip manager's thread.
    void OnTipAction(const std::wstring& tip, const std::wstring& action);
    [[nodiscard]] ITipActionNotify* TipActionNotify() { return &m_tipActionLink; }
    [[nodiscard]] KOlympicModeObserver* OlympicObserver() { return &m_olympicLink; }
    [[nodiscard]] KGlidePadOlympicMode& OlympicMode() { return m_olympicMode; }

    // Olympic mode's requests, on the window's thread; each answers "result" 1 when the skin
    // was switched.
    void OlympicAutoChange(rz::KBundle* in, rz::KBundle* out);
    void OlympicRevertChecked(rz::KBundle* in, rz::KBundle* out);
    void OlympicRevert(rz::KBundle* in, rz::KBundle* out);

private:
    class OlympicLink final : public KOlympicModeObserver {
    public:
        explicit OlympicLink(KSmallGlidePad& ball) : m_ball(ball) {}
        int OnStart() override { return m_ball.RunOlympicRequest(&KSmallGlidePad::OlympicAutoChange); }
        int OnRevertChecked() override { return m_ball.RunOlympicRequest(&KSmallGlidePad::OlympicRevertChecked); }
        int OnRevert() override { return m_ball.RunOlympicRequest(&KSmallGlidePad::OlympicRevert); }

    private:
        KSmallGlidePad& m_ball;
    };
    class TipActionLink final : public ITipActionNotify {
    public:
        explicit TipActionLink(KSmallGlidePad& ball) : m_ball(ball) {}
        void OnTipAction(const wchar_t* tip, const wchar_t* action) override {
            m_ball.OnTipAction(tip ? tip : L"", action ? action : L"");
        }

    private:
        KSmallGlidePad& m_ball;
    };

    // What the automatic skin-change tip reads of the skins, on the tip thread.
    class AutoSkinTipLink final : public IAutoSkinTipSource {
    public:
        explicit AutoSkinTipLink(KSmallGlidePad& ball) : m_ball(ball) {}
        std::wstring AutoChangeSkin() override;
        bool IsAutoChangeSkinKnown() override;
        int BallAnimFlag() override;
        std::wstring TipMarker() override;
        std::wstring AutoSkinConfig(const std::wstring& section, const std::wstring& key) override;
        bool ReadAutoSkinStream(const std::wstring& path, std::string& bytes) override;
        void CurrentSkin(std::wstring& id, int& single) override;
        std::wstring CurrentSkinConfig(const std::wstring& section, const std::wstring& key) override;
        bool ReadCurrentSkinStream(const std::wstring& path, std::string& bytes) override;
        bool IsSkinPresent(const std::wstring& name) override;
        std::wstring PreviousSkin() override;

    private:
        KSmallGlidePad& m_ball;
    };

    // Runs `request` on the window's thread for the olympic worker and answers its "result".
    int RunOlympicRequest(void (KSmallGlidePad::*request)(rz::KBundle*, rz::KBundle*));
    // Goes back to the skin before the event skin while the event skin is current; 1 when it did.
    int RevertOlympicSkin(bool log);
    // Shows `name` through the tip thread's own skin client.
    void SetSkinFromTip(const std::wstring& name);

    OlympicLink m_olympicLink{*this};
    TipActionLink m_tipActionLink{*this};
    AutoSkinTipLink m_autoSkinTipLink{*this};
    KGlidePadOlympicMode m_olympicMode;
    // Set while olympic mode is being stopped: requests then arriving do nothing.
    std::atomic<bool> m_olympicStopping = false;
    // The tip thread's own way to the skin manager: the ball's client serves the window's thread.
    KFloatSkinMgrClient m_tipSkinClient{&KFloatSkinMgr::Instance()};
    std::mutex m_tipSkinLock;
};

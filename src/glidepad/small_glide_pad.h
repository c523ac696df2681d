// The floating ball: a script page whose script draws the ball, plus the state of every ball
// feature. KGlidePadMgr holds one by value and builds it on the host's thread; its window is made
// on the UI thread and everything below runs there, except the IPC methods, which run on the
// messaging library's threads and reach the window only by posting.
//
// One header, one source file a feature (small_glide_pad_FEATURE.cpp). Each feature keeps its
// state and its operations together in its own block below.
#pragma once

#include "common/handle.h"
#include "common/weather_observers.h"
#include "common/win.h"
#include "glidepad/drag_glide_pad.h"
#include "glidepad/k_no_interrupt.h"
#include "glidepad/k_no_interrupt_def.h"
#include "glidepad/k_query_hard_ware_info.h"
#include "glidepad/k_set_thread_priority.h"
#include "glidepad/skin/k_float_skin.h"
#include "glidepad/skin/k_shrink_skin.h"
#include "scripthost/inside_work_area_wnd.h"
#include "scripthost/kxr_win.h"
#include "scripthost/message_subversion.h"
#include "suite/pellix.h"
#include "suite/small_glide_pad.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class KWeatherMgrEx;
class KGlidePadMgr;

class KSmallGlidePad : public rz::KXrWin,
                       public suite::ISmallGlidePad,
                       public rz::KNoInterruptDef::KNoInterruptNotify,
                       public KFloatSkin<KSmallGlidePad>,
                       public KShrinkSkin<KSmallGlidePad>,
                       public rz::TObserver,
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

    // ---- structure: interfaces, status set, IPC service (small_glide_pad.cpp) ----------------
    const wchar_t* GetVersion() override { return L"2014.02.11"; }
    RECT GetWindowRect() override { return rz::KXrWin::GetWindowRect(); }
    RECT GetContentRect() override;
    int Navigate(rz::IBundle* in, rz::IBundle* out, void* callback) override;
    RECT GetTipAnchorRect() override { return GetContentRect(); }
    void SetCursor(const std::wstring& element, const std::wstring& cursor) override;

    // The first status of the fixed priority list that is in the status set; 0 when none is.
    [[nodiscard]] int GetCurrentStatus();
    int RequestCloseConfirm();

private:
    rz::KQueryHardWareInfo m_hardware;
    std::set<int> m_statusSet;
    std::mutex m_statusLock;
    KWeatherMgrEx* m_weatherMgr = nullptr;
    int m_weatherKindOverride = -1;
    int m_trueWeather = 1;
    KGlidePadMgr* m_manager = nullptr;
    std::wstring m_userRecord;
    std::mutex m_userRecordLock;
    int m_reopenedAfterClose = 0;
    int m_closing = 0;

    // ---- start-up on page ready and shut-down (small_glide_pad_startup.cpp) ------------------
public:
    // Creates the window at its saved position and loads the ball's page.
    int CreateBallWindow();
    void OnPageReady() override { OnJsonInit(); }
    void OnJsonInit();
    void ApplyBallShowOption();
    void RecordStartupCost();
    void Uninit();
    void SetReopenedAfterClose() { m_reopenedAfterClose = 1; }

private:
    std::unique_ptr<rz::INoInterrupt> m_noInterrupt;
    rz::KSetThreadPriority m_priority;

    // ---- message map (small_glide_pad_messages.cpp) ------------------------------------------
public:
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    BOOL m_bMsgHandled = TRUE;
    int m_currentGameId = 0;

    // ---- navigate queue and pending command (small_glide_pad_navigate_queue.cpp) -------------

    // ---- script natives (small_glide_pad_natives.cpp) ----------------------------------------
public:
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;

private:
    // ---- script and navigate commands (small_glide_pad_commands.cpp) -------------------------

    // ---- timers, one-second tick, status display (small_glide_pad_timers.cpp) -----------------

    // ---- show, hide, top-most, full screen, no-interrupt, hide lock (small_glide_pad_visibility.cpp)

    // ---- hover, drag, click and the float panel (small_glide_pad_mouse.cpp) ------------------

    // ---- edge docking and auto-shrink (small_glide_pad_docking.cpp) --------------------------

    // ---- placement, layered redraw and tip end (small_glide_pad_placement.cpp) ---------------

    // ---- real-time monitoring and float-panel gates (small_glide_pad_monitoring.cpp) ---------

    // ---- desktop tools and sibling programs (small_glide_pad_tools.cpp) ----------------------

    // ---- command strings and wake-up codes (small_glide_pad_command_string.cpp) --------------

    // ---- click reports and click actions (small_glide_pad_click_actions.cpp) -----------------

    // ---- weather observer, skins, no-interrupt notice ----------------------------------------
public:
    void OnWeatherChanged() override;
    void OnNoInterruptNotify(int noint, int fullscreen, int playgame,
                             const std::vector<rz::GameWindowRecord>& windows) override;
};

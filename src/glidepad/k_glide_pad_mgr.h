// The manager of the module: it owns the ball and the long-lived services, and runs the UI thread,
// the one thread on which the ball's window, its page and the menu live. The plug-in object builds
// it on the host's thread, starts it and stops it; everything between runs on the UI thread.
#pragma once

#include "common/handle.h"
#include "floattip/k_push_message_controller.h"
#include "floattip/k_vt_rcmd_controller.h"
#include "glidepad/k_message_loop.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "glidepad/small_glide_pad.h"

#include <atomic>
#include <memory>

class KGlidePadMgr {
public:
    // Loads the script-page engine on the host's thread, then builds the ball.
    KGlidePadMgr();
    KGlidePadMgr(const KGlidePadMgr&) = delete;
    KGlidePadMgr& operator=(const KGlidePadMgr&) = delete;
    virtual ~KGlidePadMgr();

    // Host's thread, once: the stop event, the skin manager, the recommendation controllers and
    // the UI thread.
    void Start();
    // Host's thread: stops the skin manager and the UI thread and waits until the thread has run
    // `Exit` and ended. Nothing to wait for when `Start` never ran.
    void Stop();
    // Host's thread: hands a command string to the ball's window, or keeps it for the ball until
    // its window exists. A null text does nothing. 0.
    int PostCommandString(const wchar_t* command);
    [[nodiscard]] KSmallGlidePad& Ball() { return m_ball; }

private:
    unsigned UiThreadProc(int unused);
    // The UI thread's preparation of the menu library: its skins, styles and strings.
    static void ReloadMenuTables();
    void Init();
    void Exit();

    // Declared first so that the engine is bound before the ball is built.
    bool m_engineLoaded;
    KSmallGlidePad m_ball;
    rz::UniqueHandle m_uiThread;
    rz::KMessageLoop m_loop;
    // Set by `Init` once it has run to the end; `Exit` does nothing before.
    std::atomic<int> m_ready{0};
    rz::KSpdGameModelMgr m_gameMode;
    // Its rule watcher runs as long as the manager; its requests from Init to Exit.
    KPushMessageController m_pushMessage;
    std::shared_ptr<KVtRcmdController> m_rcmdPush;
    std::shared_ptr<KVtRcmdController> m_rcmdNewFunction;
};

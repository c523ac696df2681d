#include "glidepad/k_glide_pad_mgr.h"

#include "common/ball_commands.h"
#include "common/glidepad_settings.h"
#include "common/member_thread.h"
#include "common/settings_store.h"
#include "common/telvo/k_report_task.h"
#include "common/thread_wait.h"
#include "common/tip_settings.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/glide_pad_start_rules.h"
#include "glidepad/skin/float_skin_mgr.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_resource_ids.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"
#include "scripthost/xr_engine_api.h"
#include "weather/weather_mgr_ex.h"

#include <imm.h>

#include <vector>

KGlidePadMgr::KGlidePadMgr()
    : m_engineLoaded(rz::LoadXrEngine()), m_ball(&KWeatherMgrEx::Instance(), this), m_pushMessage() {}

KGlidePadMgr::~KGlidePadMgr() = default;

void KGlidePadMgr::Start() {
    m_loop.CreateStopEvent();
    KFloatSkinMgr::Instance().Start();
    m_rcmdPush = std::make_shared<KVtRcmdController>(kRcmdPushScene);
    m_rcmdNewFunction = std::make_shared<KVtRcmdController>(kRcmdNewFunctionScene);
    m_uiThread = StartMemberThread(this, &KGlidePadMgr::UiThreadProc, 0);
}

void KGlidePadMgr::Stop() {
    KFloatSkinMgr::Instance().Stop();
    m_loop.StopEvent().Set();
    // The UI thread may be inside SendMessage to one of the host's windows while it shuts down.
    if (m_uiThread) (void)rz::WaitServingMessages(m_uiThread.get(), INFINITE);
}

int KGlidePadMgr::PostCommandString(const wchar_t* command) {
    m_ball.PostCommandString(command);
    return 0;
}

unsigned KGlidePadMgr::UiThreadProc(int) {
    ::ImmDisableIME(0);
    // Bound once more for this thread; the library itself is already loaded.
    rz::LoadXrEngine();
    ReloadMenuTables();
    if (const auto initThread = rz::KXrEngineApi::Instance().XrInitThread) initThread();
    Init();
    m_loop.Run();
    Exit();
    return 0;
}

void KGlidePadMgr::ReloadMenuTables() {
    LmSkinTable::Instance().Reload();
    LmStylePool::Instance().Reload();
    LmString& strings = LmString::Instance();
    strings.RemoveAll();
    std::vector<LmResBuffer> copies;
    if (!LmResManager::Instance().LoadXmlAll(lm::kStringsXml, copies)) return;
    for (const LmResBuffer& copy : copies) strings.LoadFromXml(copy.c_str());
}

void KGlidePadMgr::Init() {
    KFloatTipMgr::Instance().Init();
    KWeatherMgrEx::Instance().Init();

    const bool byUpdater = rz::IsStartedByUpdater(::GetCommandLineW());
    const rz::CloseTemporarilyWrites close = rz::DecideCloseTemporarily(rz::GetCloseTemporarily(), byUpdater);
    if (close.ballShow) rz::WriteBallShowSetting(*close.ballShow);
    if (close.closeTemporarily) rz::WriteOperationInt(rz::ball_setting::kCloseTemporarily, *close.closeTemporarily);
    if (close.reopenedAfterClose) m_ball.SetReopenedAfterClose();

    int guidePopControl = 0;
    (void)rz::RegReadInt(rz::ball_setting::kGuidePopControl, guidePopControl);
    const rz::GuidePopWrites guide =
        rz::DecideGuidePop(guidePopControl, rz::IsBallShowSetting(), rz::GetCloseTemporarily());
    if (guide.setControl) rz::WriteOperationInt(rz::ball_setting::kGuidePopControl, 1);
    if (guide.setValue) rz::WriteOperationInt(rz::ball_setting::kGuidePopValue, 1);

    m_ball.CreateBallWindow();
    KFloatTipMgr::Instance().SetOwnerWindow(m_ball.GetHwnd());
    m_gameMode.Start();
    m_pushMessage.Start();
    if (m_rcmdPush) m_rcmdPush->Start();
    if (m_rcmdNewFunction) m_rcmdNewFunction->Start();
    m_ready = 1;
}

void KGlidePadMgr::Exit() {
    if (!m_ready) return;
    // Their passes ask the tip manager, so they end before it does.
    if (m_rcmdNewFunction) m_rcmdNewFunction->Stop();
    if (m_rcmdPush) m_rcmdPush->Stop();
    m_pushMessage.Stop();
    m_ball.ShowWindow(FALSE);
    KFloatTipMgr::Instance().Uninit();
    m_ball.Uninit();
    m_ball.Destroy();
    m_ball.StopHardwareSampler();
    KWeatherMgrEx::Instance().Uninit();
    KPopTelvoReportDirect::Instance().Drain();
    m_gameMode.Stop();
}

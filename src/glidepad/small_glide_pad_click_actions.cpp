// The ball's click and speed-up records, with the figures it holds.
#include "common/glidepad_settings.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/tip_settings.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/ball_click_actions.h"
#include "glidepad/ball_click_reports.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "glidepad/persona_click.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/xr_engine_api.h"

namespace {

constexpr int kBallArea = 1;
constexpr int kMascotArea = 10;
// Where the float panel says it was opened from for the event mascot.
constexpr int kMascotPanelFrom = 16;

KSmallGlidePad* BallOf(HSQUIRRELVM vm) { return dynamic_cast<KSmallGlidePad*>(rz::XrWinOf(vm)); }

// The ball's status as its own service answers it, so that no ball object is needed; 0 when no
// ball answers.
int GetBallCurStatus() {
    KPellixIpcCall call(L"KSmallGlidePad");
    return call.Call(L"GetGlidePadStatus") == 0 ? call.GetInt(L"cur_status", 0) : 0;
}

}  // namespace

void KSmallGlidePad::RunClickAreaAction(int area) {
    if (area == 0) return;
    std::wstring popName;
    KFloatTipMgr::Instance().GetCurrentTipName(popName);
    rz::RunClickAreaAction(area, popName, rz::GetGlidePadSkinType(),
                           rz::BallReportMode(rz::IsGameSceneOn(), GetBallCurStatus()),
                           KAutoSkinChanger::Instance().GetCurrentSkinId());
}

int KSmallGlidePad::ReportSpeedPanelClick() {
    std::wstring popName;
    KFloatTipMgr::Instance().GetCurrentTipName(popName);
    rz::ReportSpeedPanelClick(GetShownStatus(), GetCurrentStatus(), popName, rz::GetGlidePadSkinType());
    return 1;
}

void KSmallGlidePad::ReportSpeedResult(bool gotResult, int64_t freedBytes) {
    rz::ReportSpeedResult(gotResult, freedBytes, m_hardware.Mem());
}

void KSmallGlidePad::ReportBallClickNew(int click) {
    rz::ReportBallClickNew(click, m_hardware.Mem());
    if (click == 1) PushPersonaClick();
}

void KSmallGlidePad::ReportNewBallClick(const wchar_t* pairs) {
    rz::ReportNewBallClick(pairs);
    if (pairs && rz::PairsReportBallClick(pairs)) PushPersonaClick();
}

int KSmallGlidePad::GetMemoryColourLevel() { return rz::MemoryColourLevel(m_hardware.Mem()); }

void KSmallGlidePad::ReportBallMode() { rz::ReportBallMode(rz::IsBallShowSetting() != 0, rz::GetBallShowOption()); }

SQInteger KSmallGlidePad::CppReportDClick(HSQUIRRELVM vm) {
    if (KSmallGlidePad* ball = BallOf(vm)) ball->ReportSpeedPanelClick();
    return 0;
}

SQInteger KSmallGlidePad::CppReportClick(HSQUIRRELVM) {
    RunClickAreaAction(kBallArea);
    return 0;
}

SQInteger KSmallGlidePad::CppReportVelmBallClickNew(HSQUIRRELVM vm) {
    if (KSmallGlidePad* ball = BallOf(vm)) ball->ReportBallClickNew(static_cast<int>(rz::xr::ArgInt(vm, 2)));
    return 0;
}

SQInteger KSmallGlidePad::CppReportNewBallClick(HSQUIRRELVM vm) {
    if (KSmallGlidePad* ball = BallOf(vm)) ball->ReportNewBallClick(rz::xr::ArgString(vm, 2).c_str());
    return 1;
}

SQInteger KSmallGlidePad::CppOnOlympicMascotClick(HSQUIRRELVM vm) {
    KSmallGlidePad* ball = BallOf(vm);
    if (!ball) return 0;
    RunClickAreaAction(kMascotArea);
    ball->OpenFloatMainTab(L"speedtab", kMascotPanelFrom);
    return 0;
}

SQInteger KSmallGlidePad::CppCloseGlidePadTip(HSQUIRRELVM vm) {
    if (BallOf(vm)) PopControlNotifyAll();
    return 0;
}

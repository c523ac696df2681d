// The ball's click and speed-up records, with the figures it holds.
#include "common/glidepad_settings.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/tip_settings.h"
#include "glidepad/ball_click_actions.h"
#include "glidepad/ball_click_reports.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

namespace {

constexpr int kBallArea = 1;
constexpr int kMascotArea = 10;
// Bytes a second to kilobytes a second.
constexpr float kPerKilobyte = 0.0009765625f;

KSmallGlidePad* BallOf(HSQUIRRELVM vm) { return dynamic_cast<KSmallGlidePad*>(rz::XrWinOf(vm)); }

// The ball's status as its own service answers it, so that no ball object is needed; 0 when no
// ball answers.
int BallStatusByService() {
    KPellixIpcCall call(L"KSmallGlidePad");
    return call.Call(L"GetGlidePadStatus") == 0 ? call.GetInt(L"cur_status", 0) : 0;
}

}  // namespace

void KSmallGlidePad::RunClickAreaAction(int area) {
    if (area == 0) return;
    rz::RunClickAreaAction(area, L"", rz::GetGlidePadSkinType(),
                           rz::BallReportMode(rz::IsGameSceneOn(), BallStatusByService()),
                           KAutoSkinChanger::Instance().GetCurrentSkinId());
}

void KSmallGlidePad::ReportSpeedResult(bool gotResult, int64_t freedBytes) {
    rz::ReportSpeedResult(gotResult, freedBytes, m_hardware.Mem());
}

void KSmallGlidePad::ReportBallClickNew(int click) { rz::ReportBallClickNew(click, m_hardware.Mem()); }

void KSmallGlidePad::ReportNewBallClick(const wchar_t* pairs) { rz::ReportNewBallClick(pairs); }

int KSmallGlidePad::GetMemoryColourLevel() { return rz::MemoryColourLevel(m_hardware.Mem()); }

void KSmallGlidePad::ReportBallMode() { rz::ReportBallMode(rz::IsBallShowSetting() != 0, rz::GetBallShowOption()); }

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

SQInteger KSmallGlidePad::CppGetGlidePadColor(HSQUIRRELVM vm) {
    KSmallGlidePad* ball = BallOf(vm);
    if (!ball) return 1;
    rz::xr::PushInteger(vm, ball->GetMemoryColourLevel());
    return 1;
}

SQInteger KSmallGlidePad::CppOnOlympicMascotClick(HSQUIRRELVM vm) {
    if (BallOf(vm)) RunClickAreaAction(kMascotArea);
    return 0;
}

SQInteger KSmallGlidePad::CppSetSmallGlidePadClick(HSQUIRRELVM vm) {
    if (KSmallGlidePad* ball = BallOf(vm)) ball->m_gameModeByClick = 1;
    return 0;
}

SQInteger KSmallGlidePad::CppCloseGlidePadTip(HSQUIRRELVM vm) {
    if (BallOf(vm)) PopControlNotifyAll();
    return 0;
}

SQInteger KSmallGlidePad::CppGetIsUpLoading(HSQUIRRELVM vm) {
    KSmallGlidePad* ball = BallOf(vm);
    if (!ball) return 1;
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableInt(vm, L"bIsUploading", ball->m_uploadMark ? 1 : 0);
    return 1;
}

SQInteger KSmallGlidePad::CppRequestHardInfo(HSQUIRRELVM vm) {
    KSmallGlidePad* ball = BallOf(vm);
    if (!ball) return 1;
    const rz::KQueryHardWareInfo& figures = ball->m_hardware;
    // The flows are signed 32-bit figures to the page.
    const float up = static_cast<float>(static_cast<int32_t>(figures.UploadFlow())) * kPerKilobyte;
    const float down = static_cast<float>(static_cast<int32_t>(figures.DownloadFlow())) * kPerKilobyte;
    rz::CallScriptIntsFloats(ball->GetVM(), L"SqSetHardInfo", figures.Cpu(), figures.Mem(), up, down);
    return 1;
}

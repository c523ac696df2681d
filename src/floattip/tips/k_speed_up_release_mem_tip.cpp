#include "floattip/tips/k_speed_up_release_mem_tip.h"

#include "common/ball_clients.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pop/pop_control_wrapper.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <algorithm>

namespace {

constexpr int kPopId = 24002;
constexpr int kPriority = 8;
constexpr int kBottomKeep = 80;
constexpr int kAllTipsType = 40;
constexpr int kBallSize = 60;
constexpr int kTailFromBall = 22;
constexpr int kOriginOtherEdge = 100;
constexpr wchar_t kPopName[] = L"speedup_release_mem_tip";
constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;

RECT BallRealRect() {
    KPellixIpcCall call(L"KSmallGlidePad");
    if (call.Call(L"GetSmallGlidePadRealRect") != 0) return {};
    return {call.GetInt(L"left"), call.GetInt(L"top"), call.GetInt(L"right"), call.GetInt(L"bottom")};
}

}  // namespace

ReleaseTipPlacement PlaceReleaseTip(const RECT& ball, const RECT& workArea, int width, int height) {
    ReleaseTipPlacement placement;
    const int centre = (ball.left + ball.right) / 2;
    const int x = std::max<int>(std::min<int>(centre - width / 2, workArea.right - width), workArea.left);
    // The card stands above the ball and the round picture at the tip's bottom covers it.
    int y = ball.bottom - height;
    if (y < workArea.top) {
        placement.below = true;
        y = ball.top;
    }
    placement.rect = {x, y, x + width, y + height};
    placement.ballX = ball.left - x;
    return placement;
}

KSpeedUpReleaseMemTip::KSpeedUpReleaseMemTip()
    : KMemTipBase(L"res:///memory_warning_main.svg", kPriority, kPopId, kBottomKeep) {}

bool KSpeedUpReleaseMemTip::AskToShow() {
    m_permission = KPopControlWrapper::Instance().NotifyMemTip(kPopCategoryMemory, kPopName);
    return m_permission != 0;
}

void KSpeedUpReleaseMemTip::OnCreate() {
    pellix::IParamBag* param = Param();
    const wchar_t* text = param ? param->GetString(L"release_mem", L"") : L"";
    const uint64_t bytes = ParseByteCount(text);
    if (text && *text) m_released = FormatReleasedMemSize(bytes);
    BeginAllTipsRecord(kAllTipsType);
    m_records.c.hide = rz::GetBallHideStatus();
    m_records.c.memRelease = static_cast<int>(bytes >> 20);
    ::GetCursorPos(&m_cursor);
    if (IsPageReady()) rz::CallScriptString(GetVM(), L"SetSpeedUpMemTipInfo", m_released);
    // The ball has no rocket to show; it ignores the command.
    KPellixIpcCall call(L"KSmallGlidePad");
    call.SetString(L"cmd", L"ShowSpeedupBallRocket");
    call.SetInt(L"ShowRocket", 1);
    call.Call(L"Navigate");
}

void KSpeedUpReleaseMemTip::CalcTipRect(RECT& rect) {
    const int width = IsPageReady() ? rz::CallScriptReadInt(GetVM(), L"Sq_GetTipWidth") : 0;
    const int height = IsPageReady() ? rz::CallScriptReadInt(GetVM(), L"Sq_GetTipHeight") : 0;
    if (width > 0) m_width = width;
    if (height > 0) m_height = height;
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    RECT ball = BallRealRect();
    if (ball.right <= ball.left && m_hOwner) ::GetWindowRect(m_hOwner, &ball);
    const ReleaseTipPlacement placement = PlaceReleaseTip(ball, workArea, m_width, m_height);
    rz::CallScriptIntInt(GetVM(), L"SvgSetTailDirectAndPos", placement.below ? 1 : 0, placement.ballX + kTailFromBall);
    if (!m_askedOnce) {
        m_askedOnce = true;
        m_permission = KPopControlWrapper::Instance().NotifyMemTip(kPopCategoryMemory, kPopName);
    }
    m_origin = TipAnimationOrigin{kOriginOtherEdge, POINT{ball.left + kBallSize / 2, ball.top + kBallSize / 2}};
    rect = placement.rect;
}

void KSpeedUpReleaseMemTip::PreparePage() {
    rz::CallScriptString(GetVM(), L"SetSpeedUpMemTipInfo", m_released);
    m_width = rz::CallScriptReadInt(GetVM(), L"Sq_GetTipWidth");
    m_height = rz::CallScriptReadInt(GetVM(), L"Sq_GetTipHeight");
    ::SetWindowPos(GetHwnd(), nullptr, 0, 0, m_width, m_height, kPlaceFlags | SWP_NOMOVE);
}

void KSpeedUpReleaseMemTip::PlaceAgain() {
    RECT rect{};
    CalcTipRect(rect);
    ::SetWindowPos(GetHwnd(), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   kPlaceFlags);
}

void KSpeedUpReleaseMemTip::OnPageTimeOut() {
    m_popCloseCode = 3;
    m_warning.action = 4;
    SetCloseInfoInt(L"result", 2);
    EndReports();
    Close();
}

void KSpeedUpReleaseMemTip::PushTipInfo(HSQUIRRELVM vm) {
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableSlot(vm, L"strMemSize", m_released);
}

// The skin centre the ball shows from its menu and its page.
#include "common/glidepad_settings.h"
#include "common/posted.h"
#include "common/tip_settings.h"
#include "glidepad/ball_messages.h"
#include "glidepad/small_glide_pad.h"

namespace {
constexpr wchar_t kShrinkReason[] = L"change_skin";
}  // namespace

void KSmallGlidePad::ShowSkinCenter() {
    if (!m_skinCenter.EnsureWindow()) return;
    m_skinCenter.SetOwner(&m_skinCenterOwner);
    m_skinCenterOwner.EnableShrink(0, kShrinkReason);
    rz::ResetTipSetting(rz::ball_setting::kSkinMenuTip);
    m_skinCenter.PlaceNearBall();
}

void KSmallGlidePad::SkinCenterOwner::EnableShrink(int enable, const wchar_t* reason) {
    if (const HWND window = m_ball.GetHwnd())
        rz::PostOwned(window, WM_GLIDEPAD_ENABLE_SHRINK, WPARAM(enable), std::make_unique<std::wstring>(reason));
}

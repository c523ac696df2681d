// The skin centre the ball shows from its menu and its page.
#include "common/glidepad_settings.h"
#include "common/tip_settings.h"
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

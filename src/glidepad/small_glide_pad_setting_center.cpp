#include "common/tray_host.h"
#include "glidepad/small_glide_pad.h"

namespace {

constexpr int kSettingsPageFrom = 6;
constexpr int kOtherPageFrom = 7;

}  // namespace

void KSmallGlidePad::ShowSettingCenter(int argument) {
    if (rz::IsTrayProcessAlive() || !IsWindowVisible()) return;
    if (!m_settingCenter.CreateCenter()) return;
    m_settingCenter.SetBall(&m_settingCenterBall);
    m_settingCenter.SetFrom(argument == 1 ? kSettingsPageFrom : kOtherPageFrom);
    m_settingCenter.ShowMenu(argument);
}

LRESULT KSmallGlidePad::OnShowConfirm(KPellixParams* bag) {
    if (!bag || rz::IsTrayProcessAlive()) return 0;
    const int menuX = bag->GetInt(L"MenuX", 0);
    const int menuY = bag->GetInt(L"MenuY", 0);
    const std::wstring fromType = bag->GetString(L"FromType", L"");
    const int fromInt = bag->GetInt(L"FromInt", 0);
    if (!m_settingCenter.CreateCenter()) return 0;
    m_settingCenter.SetBall(&m_settingCenterBall);
    m_settingCenter.ShowAt(menuX, menuY, fromType, fromInt);
    return 0;
}

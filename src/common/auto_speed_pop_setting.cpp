#include "common/auto_speed_pop_setting.h"

#include "common/module_path.h"

const std::wstring& AutoSpeedPopSetting::Instance() {
    static const std::wstring path = rz::GetModuleDir(rz::GetCurrentModule()) + L"data\\ktarnapp_setting.ini";
    return path;
}

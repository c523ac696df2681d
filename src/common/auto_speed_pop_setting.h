// Where the automatic speed-up and its recommendation pop keep their settings.
#pragma once

#include <string>

class AutoSpeedPopSetting {
public:
    // The full path of data\ktarnapp_setting.ini in the module's folder, built on the first call.
    [[nodiscard]] static const std::wstring& Instance();
};

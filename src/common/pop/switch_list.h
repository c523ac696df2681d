// The switch list "ressrc\chs\kswitchlist.ini" of this module's folder: texts by section and key.
#pragma once

#include "common/ini/ini_wrap_ex.h"

#include <string>

class KSwitchList {
public:
    // Reads `path`, or the module's switch list when it is empty; false when the file is missing.
    bool Load(const std::wstring& path = {});
    // The value; empty when absent.
    [[nodiscard]] std::wstring GetString(const wchar_t* section, const wchar_t* key) const;
    // Whether the value contains the decimal text of `number` (12 is in "123").
    [[nodiscard]] bool HasValue(const wchar_t* section, const wchar_t* key, int number) const;

private:
    KIniWrapEx m_ini;
};

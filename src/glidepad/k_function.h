// Checks and records of the ball's start-up pops: whether a guide tip may show, and the usage
// record of a start-up pop that showed.
#pragma once

#include <cstdint>

namespace rz {

// The REG_DWORD value `name` of the antivirus product's settings; 1 when the key or the value
// cannot be read.
[[nodiscard]] int ReadAntivirusCfgInt(const wchar_t* name);

class KFunction {
public:
    // True when the user lets both function and spread notifications through and no-interrupt
    // mode is off.
    [[nodiscard]] static bool IsGuideTipCanShow();
    // Records that a start-up pop of `showType` showed at `now` (seconds since 1970).
    static void ReportStartupPopShow(int showType, int64_t now);
    static void ReportStartupPopShow(int showType);
};

}  // namespace rz

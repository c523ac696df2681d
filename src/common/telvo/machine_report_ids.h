// The machine's usage-report identity, as the suite's installer registered it.
#pragma once

#include <cstdint>
#include <string>

struct MachineReportIds {
    int64_t time = 0;
    uint32_t userType = 0;
    std::wstring uid;  // 32 hexadecimal digits, or empty
    std::wstring desc;
};

// Reads the identity's values into `ids`; a value that is missing or of another type leaves its
// field as it was. False, changing nothing, when the key cannot be opened.
bool ReadMachineReportIds(MachineReportIds& ids);

// True for exactly 32 characters of 0-9, a-f or A-F.
[[nodiscard]] bool IsHexUid(const std::wstring& uid);

void StrUpper(std::wstring& text);

// The holiday table: the holidays of the coming dates from the suite's holiday file, which the
// holiday forecast looks today's date up in.
#pragma once

#include <map>
#include <string>

struct KHolidayInfo {
    std::wstring name;
    std::wstring description;
    int days = 0;  // how long the holiday lasts from its date
};

class KHoliday {
public:
    // The module's folder + ressrc\chs\holiday.xml.
    [[nodiscard]] static std::wstring DefaultPath();

    // 0 when read; -1 when the file cannot be read or parsed or its root is not "root".
    int Load(const std::wstring& path = DefaultPath());
    // The holiday of exactly that date text, or null.
    [[nodiscard]] const KHolidayInfo* Find(const std::wstring& date) const;
    [[nodiscard]] size_t Size() const { return m_holidays.size(); }

private:
    std::map<std::wstring, KHolidayInfo> m_holidays;  // by date text
};

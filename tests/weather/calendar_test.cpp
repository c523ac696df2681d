#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "weather/holiday.h"
#include "weather/lunar_calendar.h"
#include "weather/weather_type.h"

#include <gtest/gtest.h>

using rz::test::ScratchFolder;

TEST(LunarCalendar, TableHoldsTheStandardWords) {
    const struct {
        int year;
        uint32_t word;
    } cases[] = {
        {1902, 0x000752C8}, {2000, 0x000349C5}, {2020, 0x004A9739}, {2023, 0x002AD936},
        {2024, 0x0003694A}, {2025, 0x006752BD}, {2033, 0x00BBA93F},
    };
    for (const auto& c : cases) EXPECT_EQ(kLunarYearWords[c.year - kLunarFirstYear], c.word) << c.year;

    // Every year has 12 months, or 13 with its leap month, of 29 or 30 days, and ends where the
    // next one begins.
    for (int year = kLunarFirstYear; year < kLunarLastYear; ++year) {
        const uint32_t word = kLunarYearWords[year - kLunarFirstYear];
        const uint32_t next = kLunarYearWords[year + 1 - kLunarFirstYear];
        const int months = ((word >> 20) & 15) ? 13 : 12;
        int length = 0;
        for (int i = 1; i <= months; ++i) length += (word >> (6 + i)) & 1 ? 30 : 29;
        const int start = DayOfYear(year, (word >> 5) & 3, word & 31);
        const int nextStart = DayOfYear(year + 1, (next >> 5) & 3, next & 31) + DayOfYear(year, 12, 31);
        EXPECT_EQ(start + length, nextStart) << year;
    }
}

TEST(LunarCalendar, ConvertsGregorianDates) {
    const struct {
        int y, m, d;
        int year, month, day, leap;
    } cases[] = {
        {2023, 1, 21, 2022, 12, 30, 0},                                // before the new year: the 2022 word
        {2023, 1, 22, 2023, 1, 1, 0},   {2023, 3, 22, 2023, 2, 1, 1},  // the leap second month
        {2023, 4, 20, 2023, 3, 1, 0},   {2024, 2, 10, 2024, 1, 1, 0},
        {2025, 7, 25, 2025, 6, 1, 1},  // the leap sixth month
        {2025, 1, 28, 2024, 12, 29, 0}, {2000, 2, 5, 2000, 1, 1, 0},
        {1902, 2, 7, 1901, 0, 0, 0},  // before the table
        {1902, 2, 8, 1902, 1, 1, 0},    {2100, 1, 1, 2100, 0, 0, 0},
        {2024, 13, 1, 2024, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const KLunarDate lunar = SolarToLunar(c.y, c.m, c.d);
        EXPECT_EQ(lunar.year, c.year) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(lunar.month, c.month) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(lunar.day, c.day) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(lunar.isLeapMonth, c.leap) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(LunarCalendar, FindsEveryTermOf2024And2025) {
    const struct {
        int year;
        int days[24];  // day of the month of each term, January's first onwards
    } cases[] = {
        {2024, {6, 20, 4, 19, 5, 20, 4, 19, 5, 20, 5, 21, 6, 22, 7, 22, 7, 22, 8, 23, 7, 22, 6, 21}},
        {2025, {5, 20, 3, 18, 5, 20, 4, 20, 5, 21, 5, 21, 7, 22, 7, 23, 7, 23, 8, 23, 7, 22, 7, 21}},
    };
    const wchar_t* names[24] = {L"小寒", L"大寒", L"立春", L"雨水", L"惊蛰", L"春分", L"清明", L"谷雨",
                                L"立夏", L"小满", L"芒种", L"夏至", L"小暑", L"大暑", L"立秋", L"处暑",
                                L"白露", L"秋分", L"寒露", L"霜降", L"立冬", L"小雪", L"大雪", L"冬至"};
    for (const auto& c : cases) {
        int found = 0;
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                std::wstring term;
                if (!GetSolarTerm(c.year, month, DayOfYear(c.year, month, day), term)) continue;
                const int k = 2 * month - 2 + (day > 15 ? 1 : 0);
                EXPECT_EQ(day, c.days[k]) << c.year << "-" << month;
                EXPECT_EQ(term, names[k]) << c.year << "-" << month << "-" << day;
                ++found;
            }
        }
        EXPECT_EQ(found, 24) << c.year;
    }
    EXPECT_EQ(SolarToLunar(2024, 2, 4).term, L"立春");
    EXPECT_TRUE(SolarToLunar(2024, 2, 5).term.empty());
}

TEST(LunarCalendar, DayNamesAndDateTexts) {
    const struct {
        const wchar_t* date;
        const wchar_t* name;
    } cases[] = {
        {L"2024-02-10", L"初一"}, {L"2024-02-19", L"初十"}, {L"2024-02-29", L"二十"},
        {L"2024-03-09", L"廿九"}, {L"2023-01-21", L"三十"}, {L"not a date", L"*"},
    };
    for (const auto& c : cases) {
        std::wstring name = L">";
        LunarDayName(c.date, name);
        EXPECT_EQ(name, std::wstring(L">") + c.name) << c.date;
    }

    std::wstring date, weekday;
    int day = 0;
    ASSERT_TRUE(WeekdayAndDate(L"2025-06-15", date, weekday, day));
    EXPECT_EQ(date, L"6月15日");
    EXPECT_EQ(weekday, L"周日");
    EXPECT_EQ(day, 15);
    EXPECT_FALSE(WeekdayAndDate(L"", date, weekday, day));
    EXPECT_EQ(DayOfYear(2024, 3, 1), 61);
    EXPECT_EQ(DayOfYear(1900, 3, 1), 60);
    EXPECT_EQ(DayOfYear(2000, 12, 31), 366);
}

TEST(WeatherType, MatchesWordsThenTypeNames) {
    ScratchFolder folder;
    KIniFile ini;
    ini.SetString(L"common", L"t", L"1");
    ini.SetString(L"晴", L"t", L"1");
    ini.SetString(L"晴", L"w0", L"Sunny");
    ini.SetString(L"多云", L"t", L"2");
    ini.SetString(L"雨", L"t", L"4");
    ini.SetString(L"雨", L"w0", L"小雨转多云转晴");
    ini.SetString(L"雨", L"w1", L"");
    ini.SetString(L"雨", L"w2", L"never read");
    ini.SetString(L"雷", L"t", L"9");
    ini.SetString(L"雷", L"w0", L"雷阵雨");
    ini.SetString(L"沙", L"t", L"10");
    ini.SetString(L"霾", L"t", L"-3");
    ini.SetString(L"雾", L"w0", L"大雾");
    const std::wstring path = folder / L"weathertype.ini";
    ASSERT_TRUE(ini.SaveFile(path.c_str(), rz::ini::kIniUtf16));
    const std::vector<KWeatherType> types = LoadWeatherTypes(path);
    ASSERT_EQ(types.size(), 5u);

    const struct {
        const wchar_t* text;
        bool firstPart;
        int type;
    } cases[] = {
        {L"sUNNY", false, 1},
        {L"小雨转多云", true, 4},
        {L"小雨转多云", false, 2},
        {L"小雨转多云转晴", false, 4},
        {L"雷阵雨", true, 9},
        {L"阵雨", true, 4},
        {L"霾", true, -3},
        {L"沙尘暴", true, 0},
        {L"大雾", true, 0},
        {L"never read", true, 0},
        {L"", true, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchWeatherType(types, c.text, c.firstPart), c.type) << c.firstPart;

    EXPECT_TRUE(LoadWeatherTypes(folder / L"missing.ini").empty());
    // A damaged file gives the types before the damage, or none.
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"not utf-16", "[晴]\r\nt=1\r\n"},
        {"half a character", "\xFF\xFE["},
        {"broken after a type", std::string("\xFF\xFE[\0a\0]\0\n\0t\0=\0001\0\n\0?\0\n\0", 22)},
    };
    for (const auto& c : damaged) {
        EXPECT_LE(LoadWeatherTypes(folder.Put(L"damaged.ini", c.bytes)).size(), 1u) << c.what;
    }
}

TEST(WeatherType, ShippedTableKnowsTheBallsWeatherKinds) {
    const struct {
        const wchar_t* text;
        int type;
    } cases[] = {
        {L"晴", 1},   {L"多云", 2}, {L"阴", 3},   {L"中雨", 4},   {L"小雪", 5},
        {L"大雾", 6}, {L"霾", 7},   {L"扬沙", 8}, {L"雷阵雨", 9}, {L"晴转多云", 1},
    };
    const std::vector<KWeatherType> types = LoadWeatherTypes(rz::test::SuiteFolder() + L"ressrc\\chs\\weathertype.ini");
    for (const auto& c : cases) EXPECT_EQ(MatchWeatherType(types, c.text, true), c.type);
}

TEST(Holiday, ReadsTheTableAsTheFileIsWritten) {
    ScratchFolder folder;
    const std::wstring path = folder.Put(L"holiday.xml",
                                         "<root>"
                                         "<h holiday=\"春节\" descrip=\"放假\" time=\"2025-01-28\" day=\"8\"/>"
                                         "<x time=\"2025-01-29\" day=\"7\"/>"
                                         "<h holiday=\"清明节\" time=\"2025-04-04\"/>"
                                         "<h holiday=\"again\" time=\"2025-04-04\" day=\"9\"/>"
                                         "</root>");
    KHoliday table;
    ASSERT_EQ(table.Load(path), 0);
    EXPECT_EQ(table.Size(), 3u);
    const KHolidayInfo* second = table.Find(L"2025-01-29");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, L"春节");
    EXPECT_EQ(second->description, L"放假");
    EXPECT_EQ(second->days, 7);
    const KHolidayInfo* qingming = table.Find(L"2025-04-04");
    ASSERT_NE(qingming, nullptr);
    EXPECT_EQ(qingming->name, L"清明节");
    EXPECT_EQ(qingming->days, 0);
    EXPECT_EQ(table.Find(L"2025-4-4"), nullptr);

    // Read by its wide path, from a folder whose name no code page spells.
    ASSERT_TRUE(rz::CreateDirectoryTree(folder / L"假日\u00e9\u0416"));
    KHoliday wide;
    EXPECT_EQ(
        wide.Load(folder.Put(L"假日\u00e9\u0416\\holiday.xml", "<root><h holiday=\"a\" time=\"2025-01-01\"/></root>")),
        0);
    EXPECT_NE(wide.Find(L"2025-01-01"), nullptr);
}

TEST(Holiday, RefusesDamagedFiles) {
    const struct {
        const char* what;
        const char* bytes;
    } cases[] = {
        {"root of another name", "<Root><h holiday=\"a\" time=\"2025-01-01\"/></Root>"},
        {"not XML", "holiday"},
        {"cut off", "<root><h holiday=\"a\" time=\"2025"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        KHoliday table;
        EXPECT_EQ(table.Load(folder.Put(L"holiday.xml", c.bytes)), -1) << c.what;
        EXPECT_EQ(table.Size(), 0u) << c.what;
    }
    KHoliday table;
    EXPECT_EQ(table.Load(L"missing\\holiday.xml"), -1);
}

TEST(Holiday, ShippedTableParses) {
    KHoliday table;
    ASSERT_EQ(table.Load(rz::test::SuiteFolder() + L"ressrc\\chs\\holiday.xml"), 0);
    EXPECT_GT(table.Size(), 0u);
}

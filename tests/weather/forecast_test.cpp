/*
 * Checks how weather data turns into the one tip that is offered, from single rule conditions up
 * to the shipped rules. Rules come from XML written to a scratch folder; a forecast takes them
 * over in Init and then answers for given data and a given clock. The middle tests take one
 * forecast kind at a time, the last ones the chooser that tries the kinds in turn, skipping those
 * that are closed, blocked or do not match. Dates, times and uptime are all fixed, mostly around
 * Friday 2025-06-13 at 17:30, when the default time window is open.
 */
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "weather/exception_forecast.h"
#include "weather/forecast_rules.h"
#include "weather/holiday_forecast.h"
#include "weather/warning_forecast.h"
#include "weather/weather_forecast.h"
#include "weather/weekend_forecast.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using rz::test::ScratchFolder;
using rz::time::KTime;

namespace {

// Two hours in milliseconds, well past the first hour after boot in which most forecasts keep
// quiet.
constexpr uint64_t kLongUp = 2 * 3600 * 1000;

// The keyword map of the rule tests: "暴雨" joins the first "雨" type, and "雷阵雨" is tried before
// the shorter words of its type.
const char kKeyMap[] = R"(<weather>
    <type name="雨"><item name="小雨" notice=""/><item name="雷阵雨" notice="雷雨天气"/></type>
    <type name="晴"><item name="晴" notice=""/></type>
    <type name="雨"><item name="暴雨" notice="暴雨注意"/></type>
</weather>)";

// Whole-day, daytime and night weather get the same text, so a test in which they differ has to
// set them itself.
KDayWeather Day(const wchar_t* date, const wchar_t* weather, int high = 25, int low = 15) {
    KDayWeather day;
    day.strCurTime = date;
    day.strWeather = day.strWeatherDay = day.strWeatherNight = weather;
    day.strTempHigh = std::to_wstring(high);
    day.strTempLow = std::to_wstring(low);
    return day;
}

// The default issue time is half an hour before the time in Data, so a signal is not blocked for
// its age unless a test asks for it.
KWeatherSignal Signal(const wchar_t* type, const wchar_t* level, const KTime& issued = KTime(2025, 6, 13, 17, 0, 0)) {
    KWeatherSignal signal;
    signal.strSignalType = type;
    signal.strSignalLevel = level;
    signal.uSignalTime = static_cast<uint32_t>(issued.GetTime());
    return signal;
}

// `today` is an index into the days. The default of 1 leaves one day before it, which the negative
// day offsets need. Nothing checks the index, and some tests pass one beyond the list on purpose.
KWeatherData Data(std::vector<KDayWeather> days, int today = 1, std::vector<KWeatherSignal> signals = {}) {
    KWeatherData data;
    data.nTodayIndex = today;
    data.days = std::move(days);
    data.signals = std::move(signals);
    data.timeCurrent = KTime(2025, 6, 13, 17, 30, 0);
    return data;
}

// Yesterday, today (Friday 2025-06-13), tomorrow and the day after.
KWeatherData FourDays(std::vector<KWeatherSignal> signals = {}) {
    // The temperatures are picked for the difference tests: the highs of 30, 24 and 31 from today
    // on give a fall of 6 and then a rise of 7.
    return Data({Day(L"2025-06-12", L"晴", 30, 20), Day(L"2025-06-13", L"多云", 30, 20),
                 Day(L"2025-06-14", L"小雨转雷阵雨", 24, 18), Day(L"2025-06-15", L"晴", 31, 22)},
                1, std::move(signals));
}

// Both times of the clock get the same value, so tests using it do not tell them apart; the
// holiday test varies the time inside the data instead.
ForecastClock Clock(const KTime& now, uint64_t uptimeMs = kLongUp) { return {now, now, uptimeMs}; }

// A rules file in a scratch folder.
struct Rules {
    ScratchFolder folder;
    KForecastRules rules;

    // Adds the root element itself, so the body holds just the sections. Loading again replaces
    // the file, but a forecast has to run Init after that to get the new rules.
    bool Load(const std::string& body) {
        return rules.Load(folder.Put(L"forecastmsg.xml", "<root>" + body + "</root>"));
    }
};

// Whether the single condition `condition` matches `data`, and the notice it gives.
struct Outcome {
    bool matched = false;
    std::wstring notice;
};
// The rule's own notice is "R", so any other text in the outcome must come from a keyword of the
// map. The map follows the rule under the same root because the rules need it to resolve type keys
// and notices.
Outcome MatchOne(const std::string& condition, const KWeatherData& data) {
    Rules file;
    EXPECT_TRUE(file.Load("<warning><condition notice=\"R\">" + condition + "</condition></warning>" + kKeyMap));
    KWarningForecast forecast;
    forecast.Init(&file.rules);
    Outcome outcome;
    outcome.matched = forecast.MatchRules(data, outcome.notice);
    return outcome;
}

}  // namespace

TEST(ForecastKeyMap, ClassifiesByTheFirstTypeAndTheLongestWord) {
    Rules file;
    ASSERT_TRUE(file.Load(kKeyMap));
    const KWeatherKeyMap& keys = file.rules.KeyMap();
    ASSERT_EQ(keys.Types().size(), 2u) << "a repeated type name adds to the first";
    // The two 雨 elements give one type with three words, and the longest word is moved to the
    // front although the file lists 小雨 first.
    EXPECT_EQ(keys.Types()[0].items.front().word, L"雷阵雨");
    // 晴转暴雨 holds words of both types and is classed as 雨, the type that comes first in the file,
    // although 晴 comes first in the text. 小雨转雷阵雨 holds two words of one type, and the longer one
    // supplies the notice.
    const struct {
        const wchar_t* text;
        const wchar_t* type;
        const wchar_t* notice;  // of the first word found in the type, null for none
    } cases[] = {
        {L"小雨转雷阵雨", L"雨", L"雷雨天气"},
        {L"晴转暴雨", L"雨", L"暴雨注意"},
        {L"晴", L"晴", L""},
        {L"多云", L"多云", nullptr},
        {L"", L"", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys.Classify(c.text), c.type) << c.text;
        const KWeatherKeyItem* item = keys.FindItem(c.type, c.text);
        if (c.notice) {
            ASSERT_NE(item, nullptr) << c.text;
            EXPECT_EQ(item->notice, c.notice) << c.text;
        } else {
            EXPECT_EQ(item, nullptr) << c.text;
        }
    }
}

TEST(ForecastRule, MatchesEachKindOfTest) {
    // Neighbouring signals of one type count as the first: the yellow rain signal, not the orange.
    const KWeatherData data = FourDays({Signal(L"暴雨", L"黄色"), Signal(L"暴雨", L"橙色"), Signal(L"大风", L"蓝色")});
    // Day offsets count from index 1, so -1 to 2 are inside the list. A count with offset -5 over
    // 9 days is cut to the four days there are and finds 晴 on the first and last, which is more
    // than 1. The offset of -2147483648 finds the same two days. From offset 0 over 3 days one 晴
    // remains, so "=0" fails.
    const struct {
        // Temperature keys are compared with different strictness. Tomorrow's low of 18 is below
        // 19 but not below 18, so temp_down fails at equality. Tomorrow's high is 24 - 30 = -6
        // against today: key -5 matches and key -6 does not. For day "2-1" the rise is 31 - 24 =
        // 7, and there key 7 matches at equality while 8 fails.
        const char* condition;
        bool matched;
        // Null leaves the notice unchecked, which is used where the condition does not match.
        const wchar_t* notice;
    } cases[] = {
        {"", true, L"R"},
        // Includes: tomorrow by default; a "#" key names a type; a type word's notice wins.
        {R"(<include key="小雨"/>)", true, L"雷雨天气"},
        {R"(<include key="#雨"/>)", true, L"雷雨天气"},
        {R"(<include key="#雨" day="0"/>)", false, nullptr},
        {R"(<include key="#多云" day="0"/>)", true, L"R"},  // a text of no type is its own type
        {R"(<include key="晴" day="-1"/>)", true, L"R"},
        {R"(<include key="晴" day="3"/>)", false, nullptr},
        {R"(<include key="晴" day="-2"/>)", false, nullptr},
        // Excludes: today by default; a day outside the list fails.
        {R"(<exclude key="雨"/>)", true, L"R"},
        {R"(<exclude key="#雨" day="1"/>)", false, nullptr},
        {R"(<exclude key="#晴" day="2"/>)", false, nullptr},
        {R"(<exclude key="雪" day="9"/>)", false, nullptr},
        // Counts over [today + offset, + days), cut at the list's ends.
        {R"(<count key="雪" num="=0" offset="0" days="3"/>)", true, L"R"},
        {R"(<count key="晴" num="=0" offset="0" days="3"/>)", false, nullptr},
        {R"(<count key="#晴" num="&gt;1" offset="-5" days="9"/>)", true, L"R"},
        {R"(<count key="#雨" num="&lt;1" offset="1" days="1"/>)", false, nullptr},
        // Only the first "count" counts; "type_count" elements after it do too.
        {R"(<count key="晴" num="&gt;0" offset="-1" days="4"/><count key="晴" num="&gt;5" offset="-1" days="4"/>)",
         true, L"R"},
        {R"(<count key="晴" num="&gt;0" offset="-1" days="4"/><type_count key="晴" num="&gt;5" offset="-1" days="4"/>)",
         false, nullptr},
        // An incomplete count is left out.
        {R"(<count key="晴" num="&gt;5" offset="0"/>)", true, L"R"},
        {R"(<count key="晴" num="&gt;" offset="0" days="3"/>)", true, L"R"},
        {R"(<count key="晴" num="!5" offset="0" days="3"/>)", true, L"R"},
        // Temperatures: tomorrow by default.
        {R"(<temp_up key="30"/>)", false, nullptr},
        {R"(<temp_up key="30" day="2"/>)", true, L"R"},
        {R"(<temp_down key="19"/>)", true, L"R"},
        {R"(<temp_down key="18"/>)", false, nullptr},
        {R"(<temp_diff key="-5"/>)", true, L"R"},  // tomorrow 6 degrees below today
        {R"(<temp_diff key="-6"/>)", false, nullptr},
        {R"(<temp_diff key="7" day="2-1"/>)", true, L"R"},
        {R"(<temp_diff key="8" day="2-1"/>)", false, nullptr},
        {R"(<temp_diff key="0" day="1-9"/>)", false, nullptr},
        // Signals.
        {R"(<signal_type key="暴雨"/><signal_level key="黄色"/>)", true, L"R"},
        {R"(<signal_type key="暴雨"/><signal_level key="橙色"/>)", false, nullptr},
        {R"(<signal_type key="大风"/><signal_level key="蓝色"/>)", false, nullptr},
        {R"(<signal_type key="大风"/>)", true, L"R"},  // both or nothing
        // Damaged numbers stay within the list and within 64 bits.
        {R"(<include key="晴" day="2147483647"/>)", false, nullptr},
        {R"(<include key="晴" day="-99999999999999"/>)", false, nullptr},
        {R"(<count key="晴" num="=2" offset="2147483647" days="2147483647"/>)", false, nullptr},
        {R"(<count key="晴" num="=2" offset="-2147483648" days="2147483647"/>)", true, L"R"},
        {R"(<count key="晴" num="&lt;99999999999" offset="0" days="3"/>)", true, L"R"},
        {R"(<temp_diff key="-2147483648" day="2147483647-x"/>)", false, nullptr},
        {R"(<temp_up key="x"/><temp_down/>)", true, L"R"},
    };
    for (const auto& c : cases) {
        // The signals are put in order before a rule sees them. The two rain signals count as the
        // yellow one, which still outranks the blue wind signal, so only 暴雨 with 黄色 matches. A
        // rule that names just a type is not a signal test at all and leaves the condition empty,
        // hence true.
        const Outcome outcome = MatchOne(c.condition, data);
        EXPECT_EQ(outcome.matched, c.matched) << c.condition;
        if (c.notice) {
            EXPECT_EQ(outcome.notice, c.notice) << c.condition;
        }
    }
    // The same condition that matched in the list has to fail when the data carries no signals.
    EXPECT_FALSE(MatchOne(R"(<signal_type key="暴雨"/><signal_level key="黄色"/>)", FourDays()).matched);
}

TEST(ForecastRule, TriesTheLongestPlainKeyFirstAndKeepsItsNotice) {
    Rules file;
    ASSERT_TRUE(file.Load(std::string("<warning>") +
                          R"(<condition notice="any"><temp_up key="0" day="0"/></condition>
                             <condition notice="short"><exclude key="雪"/></condition>
                             <condition notice="long"><exclude key="冰雹雪"/></condition>
                             <condition notice="rain"><include key="#雨"/></condition>)" +
                          "</warning>" + kKeyMap));
    KWarningForecast forecast;
    forecast.Init(&file.rules);
    // The third condition has a key of three characters and the second a key of one, so they move
    // to the front in that order. The other two have no plain key: one is a temperature test and
    // the other names a type with "#".
    ASSERT_EQ(forecast.Rules().size(), 4u);
    EXPECT_EQ(forecast.Rules()[0].notice, L"long");
    EXPECT_EQ(forecast.Rules()[1].notice, L"short");

    std::wstring notice;
    // The first condition of the file would match as well, since today's high of 30 is above 0.
    // The answer "long" therefore shows that the sorted order decides and not the order in the
    // file.
    ASSERT_TRUE(forecast.MatchRules(FourDays(), notice));
    EXPECT_EQ(notice, L"long");

    // A keyword's notice belongs to the match that found it; the rule keeps its own.
    KWarningForecast rain;
    ASSERT_TRUE(file.Load(std::string("<warning><condition notice=\"rain\"><include key=\"#雨\"/></condition>") +
                          "</warning>" + kKeyMap));
    rain.Init(&file.rules);
    KWeatherData data = FourDays();
    ASSERT_TRUE(rain.MatchRules(data, notice));
    EXPECT_EQ(notice, L"雷雨天气");
    // 小雨 has an empty notice in the map, so the rule's own text is used. It is still "rain",
    // although the match before answered with the keyword's notice.
    data.days[2].strWeather = L"小雨";
    ASSERT_TRUE(rain.MatchRules(data, notice));
    EXPECT_EQ(notice, L"rain");
}

TEST(ForecastOpportunity, OpensOnItsDateWithinItsRanges) {
    // Without ranges the default windows apply: one opens at 17:00 and is shut at 18:00 exactly,
    // and 20:59:59 lies in another. Ranges of its own replace them, so 17:30 is closed for an
    // element with 8:30-9:00. If all its ranges are damaged the element does not fall back to the
    // defaults and stays closed, whereas a damaged date stands for any day. The huge hours must
    // not overflow into a time of day that fits.
    const struct {
        const char* what;
        const char* element;
        KTime time;
        bool open;
    } cases[] = {
        {"default from", "<f/>", KTime(2025, 6, 14, 17, 0, 0), true},
        {"default before", "<f/>", KTime(2025, 6, 14, 16, 59, 59), false},
        {"default end", "<f/>", KTime(2025, 6, 14, 18, 0, 0), false},
        {"default evening", "<f/>", KTime(2025, 6, 14, 20, 59, 59), true},
        {"no range", R"(<f><opportunity day="6-13"/></f>)", KTime(2025, 6, 13, 17, 30, 0), true},
        {"no range, other day", R"(<f><opportunity day="6-13"/></f>)", KTime(2025, 6, 14, 17, 30, 0), false},
        {"range", R"(<f><opportunity><range time="8:30-9:00"/></opportunity></f>)", KTime(2025, 6, 14, 8, 30, 0), true},
        {"range, before", R"(<f><opportunity><range time="8:30-9:00"/></opportunity></f>)",
         KTime(2025, 6, 14, 8, 29, 59), false},
        {"range, evening", R"(<f><opportunity><range time="8:30-9:00"/></opportunity></f>)",
         KTime(2025, 6, 14, 17, 30, 0), false},
        {"damaged range left out",
         R"(<f><opportunity><range time="x"/><range/><range time="8:30-9:00"/></opportunity></f>)",
         KTime(2025, 6, 14, 8, 45, 0), true},
        {"only damaged ranges", R"(<f><opportunity><range time="17:00"/></opportunity></f>)",
         KTime(2025, 6, 14, 17, 30, 0), false},
        {"huge hours", R"(<f><opportunity><range time="2147483647:0-2147483647:59"/></opportunity></f>)",
         KTime(2025, 6, 14, 17, 30, 0), false},
        {"damaged date is any day", R"(<f><opportunity day="june"/></f>)", KTime(2025, 6, 14, 17, 30, 0), true},
    };
    for (const auto& c : cases) {
        TiXmlDocument document;
        document.Parse(c.element, nullptr, TIXML_ENCODING_UTF8);
        ASSERT_NE(document.RootElement(), nullptr) << c.what;
        // A new object for each case, so that no range or date is left over from the element
        // before.
        KForecastOpportunity opportunity;
        opportunity.Read(*document.RootElement());
        EXPECT_EQ(opportunity.Contains(c.time), c.open) << c.what;
        // The uptime has to exceed the quiet time: one millisecond more opens the window, the
        // exact value does not.
        EXPECT_EQ(opportunity.IsOpen(c.time, KForecastOpportunity::kQuietUptimeMs + 1), c.open) << c.what;
        EXPECT_FALSE(opportunity.IsOpen(c.time, KForecastOpportunity::kQuietUptimeMs)) << c.what;
    }
}

TEST(Forecasts, WeekendIsAboutSaturdayAndSundayOnFridays) {
    Rules file;
    ASSERT_TRUE(file.Load(R"(<weekend><condition notice="w"/></weekend>)"));
    KWeekendForecast weekend;
    weekend.Init(&file.rules);
    const ForecastClock clock = Clock(KTime(2025, 6, 13, 17, 30, 0));
    KForecastItem item;

    // Today is Friday at index 1, so the item takes the two records after it.
    ASSERT_TRUE(weekend.Check(FourDays(), clock, item));
    EXPECT_EQ(item.nType, KForecastItem::kWeekend);
    EXPECT_EQ(item.notice, L"w");
    ASSERT_EQ(item.days.size(), 2u);
    EXPECT_EQ(item.days[0].strCurTime, L"2025-06-14");
    EXPECT_EQ(item.days[1].strCurTime, L"2025-06-15");

    // The list ends with Saturday. The forecast is still given, with the one day there is.
    ASSERT_TRUE(weekend.Check(Data({Day(L"2025-06-13", L"晴"), Day(L"2025-06-14", L"晴")}, 0), clock, item));
    ASSERT_EQ(item.days.size(), 1u);
    EXPECT_EQ(item.days[0].strCurTime, L"2025-06-14");

    // The clock still says Friday, but today's record is Thursday the 12th, and the record
    // decides.
    EXPECT_FALSE(weekend.Check(Data({Day(L"2025-06-12", L"晴"), Day(L"2025-06-13", L"晴")}, 0), clock, item));
    // The item held a weekend forecast from the call before. A failed check has to clear it, so a
    // caller cannot take the old one for new.
    EXPECT_EQ(item.nType, KForecastItem::kNone);
    // A record without a date and an index beyond the list are refusals, not errors.
    EXPECT_FALSE(weekend.Check(Data({Day(L"", L"晴")}, 0), clock, item));
    EXPECT_FALSE(weekend.Check(Data({Day(L"2025-06-13", L"晴")}, 3), clock, item));
}

TEST(Forecasts, ExceptionLooksAtTheDaytimeWeatherOnly) {
    Rules file;
    ASSERT_TRUE(file.Load(R"(<exception><condition notice="rain"><include key="雨"/></condition>
                             <condition notice="fine"><include key="晴"/></condition></exception>)"));
    KExceptionForecast exception;
    exception.Init(&file.rules);
    KWeatherData data = FourDays();
    // The whole-day text holds 小雨 and would match the first condition. Daytime alone is 晴, so the
    // answer has to be the second condition's "fine".
    data.days[2].strWeather = L"晴转小雨";
    data.days[2].strWeatherDay = L"晴";
    data.days[2].strWeatherNight = L"小雨";
    KForecastItem item;
    ASSERT_TRUE(exception.Check(data, Clock(KTime(2025, 6, 13, 17, 30, 0)), item));
    EXPECT_EQ(item.nType, KForecastItem::kException);
    EXPECT_EQ(item.notice, L"fine");
    ASSERT_EQ(item.days.size(), 2u);
    // The item holds today and tomorrow. Tomorrow's text is the whole-day one again, so narrowing
    // it to daytime for the match must work on a copy.
    EXPECT_EQ(item.days[1].strWeather, L"晴转小雨") << "the item holds the records unchanged";

    // Index 3 is the last of the four days, so nothing follows it to compare with.
    data.nTodayIndex = 3;
    EXPECT_FALSE(exception.Check(data, Clock(KTime(2025, 6, 13, 17, 30, 0)), item)) << "no tomorrow";
}

TEST(Forecasts, HolidayOnTheFirstDayOfAHolidayInItsItemsWindow) {
    Rules file;
    // Two holidays: one from 2025-10-01 with 3 days, and one on 2025-10-05 with 0 days, which must
    // never be offered.
    const std::wstring holidays = file.folder.Put(
        L"holiday.xml",
        R"(<root><h holiday="国庆节" time="2025-10-01" day="3"/><h time="2025-10-05" day="0"/></root>)");
    // The first item is open on January 1 alone and is passed over in October. The other two share
    // a window, so the order in the file decides: the rain condition is asked before the one that
    // matches anything.
    ASSERT_TRUE(file.Load(R"(<holiday><opportunity day="1-1"/><condition notice="new year"/></holiday>
                             <holiday><opportunity><range time="8:00-11:00"/></opportunity>
                                 <condition notice="rain"><include key="雨"/></condition></holiday>
                             <holiday><opportunity><range time="8:00-11:00"/></opportunity>
                                 <condition notice="any"/></holiday>)"));
    KHolidayForecast holiday(holidays);
    holiday.Init(&file.rules);
    ASSERT_EQ(holiday.ItemCount(), 3u);

    // Today is index 1, the first day of the holiday, and 小雨 on the next day meets the rain
    // condition, which looks at tomorrow by default.
    KWeatherData data = Data({Day(L"2025-09-30", L"晴"), Day(L"2025-10-01", L"晴"), Day(L"2025-10-02", L"小雨"),
                              Day(L"2025-10-03", L"晴"), Day(L"2025-10-04", L"晴"), Day(L"2025-10-05", L"晴")});
    data.timeCurrent = KTime(2025, 10, 1, 9, 0, 0);
    // The items' windows go by the time of the answer, not by the module's clock.
    const ForecastClock late = Clock(KTime(2025, 10, 1, 22, 0, 0));
    KForecastItem item;
    ASSERT_TRUE(holiday.Check(data, late, item));
    EXPECT_EQ(item.nType, KForecastItem::kHoliday);
    EXPECT_EQ(item.notice, L"rain");
    // The three days start after today: October 2, 3 and 4.
    ASSERT_EQ(item.days.size(), 3u);
    EXPECT_EQ(item.days[2].strCurTime, L"2025-10-04");

    // Four records remain, up to October 3. With the rain gone as well the last item answers, and
    // it can show just two days.
    data.days.resize(4);
    data.days[2].strWeather = L"晴";
    ASSERT_TRUE(holiday.Check(data, late, item));
    EXPECT_EQ(item.notice, L"any");
    EXPECT_EQ(item.days.size(), 2u) << "as far as the list goes";

    // The same data and time as above; an uptime of one second is what closes the window.
    EXPECT_FALSE(holiday.Check(data, Clock(data.timeCurrent, 1000), item)) << "first hour";
    // Noon is past the end of the items' 8:00-11:00 window.
    data.timeCurrent = KTime(2025, 10, 1, 12, 0, 0);
    EXPECT_FALSE(holiday.Check(data, late, item));
    // The date is in the table, the time is in the window and both October conditions would match,
    // so the length of zero is the one reason to refuse.
    data = Data({Day(L"2025-10-05", L"晴"), Day(L"2025-10-06", L"小雨")}, 0);
    data.timeCurrent = KTime(2025, 10, 5, 9, 0, 0);
    EXPECT_FALSE(holiday.Check(data, late, item)) << "a holiday of no days";

    // Without a holiday table no day is the start of a holiday, so rules that would match are
    // never asked.
    KHolidayForecast noTable(file.folder / L"missing.xml");
    noTable.Init(&file.rules);
    data = Data({Day(L"2025-10-01", L"晴"), Day(L"2025-10-02", L"晴")}, 0);
    data.timeCurrent = KTime(2025, 10, 1, 9, 0, 0);
    EXPECT_FALSE(noTable.Check(data, late, item));
}

namespace {

// A warning, a weekend and an exception forecast that all match their days.
const char kChoiceRules[] = R"(<root>
    <warning><condition notice="warn"><signal_type key="暴雨"/><signal_level key="橙色"/></condition></warning>
    <weekend><condition notice="weekend"/></weekend>
    <exception><condition notice="exception"/></exception>
</root>)";

struct ChoiceFiles {
    ScratchFolder folder;
    WeatherForecastFiles files;

    explicit ChoiceFiles(const std::string& rules) {
        files.rules = folder.Put(L"forecastmsg.xml", rules);
        // The path is named but no file is written, so the holiday forecast exists and counts
        // among the four without ever having a day to offer.
        files.holidays = folder / L"holiday.xml";
        files.historyFolder = folder.path();
    }
};

}  // namespace

TEST(WeatherForecast, ChoosesTheFirstOpenUnblockedForecast) {
    ChoiceFiles files(kChoiceRules);
    KWeatherForecast forecasts(files.files);
    forecasts.LoadOnce();
    // One forecast of each kind: warning, holiday, weekend and exception.
    ASSERT_EQ(forecasts.ForecastCount(), 4u);
    const KTime evening(2025, 6, 13, 17, 30, 0);
    KForecastItem item;

    const KWeatherData warned = FourDays({Signal(L"暴雨", L"橙色")});
    ASSERT_TRUE(forecasts.GetForecastItem(warned, item, Clock(evening)));
    EXPECT_EQ(item.nType, KForecastItem::kWarning);
    EXPECT_EQ(item.notice, L"warn");
    ASSERT_EQ(item.signals.size(), 1u);

    // In the first hour after boot only a warning is offered, also outside the time windows.
    ASSERT_TRUE(forecasts.GetForecastItem(warned, item, Clock(KTime(2025, 6, 13, 12, 0, 0), 1000)));
    EXPECT_EQ(item.nType, KForecastItem::kWarning);
    EXPECT_FALSE(forecasts.GetForecastItem(FourDays(), item, Clock(evening, 1000)));
    // The item still held the warning, so the refusal has to reset it.
    EXPECT_EQ(item.nType, KForecastItem::kNone);

    ASSERT_TRUE(forecasts.GetForecastItem(FourDays(), item, Clock(evening)));
    EXPECT_EQ(item.nType, KForecastItem::kWeekend);
    // Choosing a forecast does not mark it as shown; the caller records it. After this the weekend
    // forecast is blocked for the day and the next kind in order, the exception, gets its turn.
    // Once that is recorded too nothing remains.
    ASSERT_TRUE(forecasts.History().Record(item, evening));
    ASSERT_TRUE(forecasts.GetForecastItem(FourDays(), item, Clock(evening)));
    EXPECT_EQ(item.nType, KForecastItem::kException);
    ASSERT_TRUE(forecasts.History().Record(item, evening));
    EXPECT_FALSE(forecasts.GetForecastItem(FourDays(), item, Clock(evening)));
    EXPECT_FALSE(forecasts.GetForecastItem(FourDays(), item, Clock(KTime(2025, 6, 13, 19, 0, 0))));

    KWeatherData noToday = FourDays({Signal(L"暴雨", L"橙色")});
    // Index 4 is one past the last of four days. Even a matching warning is withheld when there is
    // no record for today, and the same holds for an empty list below.
    noToday.nTodayIndex = 4;
    EXPECT_FALSE(forecasts.GetForecastItem(noToday, item, Clock(evening)));
    EXPECT_FALSE(forecasts.GetForecastItem(Data({}, 0, {Signal(L"暴雨", L"橙色")}), item, Clock(evening)));
}

TEST(WeatherForecast, ReadsTheRulesOnceUntilCleared) {
    ChoiceFiles files(kChoiceRules);
    KWeatherForecast forecasts(files.files);
    const KWeatherData warned = FourDays({Signal(L"暴雨", L"橙色")});
    const ForecastClock clock = Clock(KTime(2025, 6, 13, 17, 30, 0));
    KForecastItem item;
    EXPECT_FALSE(forecasts.GetForecastItem(warned, item, clock)) << "nothing before the first load";

    forecasts.LoadOnce();
    // The new file has no rules, so the warning that is still offered afterwards must come from
    // the first load.
    files.folder.Put(L"forecastmsg.xml", "<root/>");
    forecasts.LoadOnce();
    EXPECT_TRUE(forecasts.GetForecastItem(warned, item, clock));

    // Clear drops the forecasts and lets the next LoadOnce read the file again. The empty root is
    // valid and gives four forecasts, none of which has a rule to match.
    forecasts.Clear();
    EXPECT_EQ(forecasts.ForecastCount(), 0u);
    forecasts.LoadOnce();
    EXPECT_EQ(forecasts.ForecastCount(), 4u);
    EXPECT_FALSE(forecasts.GetForecastItem(warned, item, clock));
}

TEST(WeatherForecast, ADamagedRulesFileOffersNothing) {
    std::string deep;
    // 400 open elements without an end: the load has to refuse the depth as well as the missing
    // closing tags.
    for (int i = 0; i < 400; ++i) deep += "<a>";
    const struct {
        const char* what;
        std::string text;  // empty: no file
        // Tells a file that could not be used from one that loaded but has nothing to offer.
        bool loads;
    } cases[] = {
        {"missing", "", false},
        {"not XML", "weather rules", false},
        {"cut short", std::string(kChoiceRules).substr(0, 120), false},
        {"other root", R"(<rules><warning><condition notice="x"/></warning></rules>)", false},
        {"nested too deep", "<root>" + deep, false},
        {"no rules", "<root/>", true},
        {"signal test incomplete",
         R"(<root><warning><condition notice="x"><signal_type key="暴雨"/></condition></warning></root>)", true},
        {"numbers out of range", R"(<root><weekend><opportunity day="99-99"><range time="-5:0-99:99"/></opportunity>
             <condition notice="x"><include key="" day="99999"/></condition></weekend></root>)",
         true},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        WeatherForecastFiles files{folder / L"forecastmsg.xml", folder / L"holiday.xml", folder.path()};
        if (!c.text.empty()) folder.Put(L"forecastmsg.xml", c.text);
        KWeatherForecast forecasts(files);
        forecasts.LoadOnce();
        // GetForecastItem fails in both situations, so the number of forecasts is what separates
        // them: 0 after a refused file, 4 after one that was accepted.
        EXPECT_EQ(forecasts.ForecastCount(), c.loads ? 4u : 0u) << c.what;
        KForecastItem item;
        EXPECT_FALSE(forecasts.GetForecastItem(FourDays(), item, Clock(KTime(2025, 6, 13, 17, 30, 0)))) << c.what;
        EXPECT_EQ(item.nType, KForecastItem::kNone) << c.what;
    }
}

TEST(WeatherForecast, ShippedRulesWarnOfEveryCommonSignal) {
    const std::wstring suite = rz::test::SuiteFolder();
    ASSERT_FALSE(suite.empty());
    // An empty history folder of its own, so no forecast recorded elsewhere can block a signal
    // here. The loop records nothing either, which keeps each combination independent.
    ScratchFolder history;
    KWeatherForecast forecasts(
        {suite + L"ressrc\\chs\\forecastmsg.xml", suite + L"ressrc\\chs\\holiday.xml", history.path()});
    forecasts.LoadOnce();
    ASSERT_EQ(forecasts.ForecastCount(), 4u);
    const ForecastClock evening = Clock(KTime(2025, 6, 13, 17, 30, 0));
    const wchar_t* const types[] = {L"台风", L"暴雨", L"暴雪", L"寒潮", L"大风", L"沙尘暴", L"高温",
                                    L"干旱", L"雷电", L"冰雹", L"霜冻", L"大雾", L"霾",     L"道路结冰"};
    const wchar_t* const levels[] = {L"红色", L"橙色", L"黄色", L"蓝色"};
    KForecastItem item;
    // 14 types with 4 levels make 56 signals, each alone in its data, so a failure names the exact
    // pair the shipped rules do not cover.
    for (const wchar_t* type : types) {
        for (const wchar_t* level : levels) {
            ASSERT_TRUE(forecasts.GetForecastItem(FourDays({Signal(type, level)}), item, evening)) << type << level;
            EXPECT_EQ(item.nType, KForecastItem::kWarning);
            // rfind with position 0 looks at the start of the text alone, so this asks whether the
            // notice begins with type, level and 预警; what follows is free.
            EXPECT_EQ(item.notice.rfind(std::wstring(type) + level + L"预警", 0), 0u) << item.notice;
        }
    }
    // Without a warning, rain on Saturday is told on Friday evening.
    KWeatherData rainy = FourDays();
    // Index 2 is Saturday the 14th. Just the whole-day text is changed, and the weekend rule goes
    // by it.
    rainy.days[2].strWeather = L"中雨";
    ASSERT_TRUE(forecasts.GetForecastItem(rainy, item, evening));
    EXPECT_EQ(item.nType, KForecastItem::kWeekend);
    EXPECT_EQ(item.notice, L"周六有雨，出门记得带伞。");
}

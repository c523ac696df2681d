/*
 * Holds the weather of several cities in memory and maps it to and from an ini file whose section
 * names are built from a city name and an index. Merge puts query answers into the city list,
 * IsFresh and GetDayRecord answer from it, and Write and Read carry it to the file and back. The
 * file-local write and read helpers come in pairs that must agree on section patterns and key
 * names. ReadWeatherCache needs no KWeatherCache and fills a block for the current city straight
 * from the file.
 */
#include "weather/weather_cache.h"

#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/text.h"
#include "common/win.h"
#include "weather/city_number.h"
#include "weather/weather_limits.h"

#include <algorithm>

namespace {

constexpr wchar_t kCurWeather[] = L"curweather";
constexpr wchar_t kRankCity[] = L"rankcity";
constexpr wchar_t kTurn[] = L"转";
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerHour = 3600;
// Records older than this many whole days are not read back.
constexpr int64_t kMaxDayAge = 2;
// Signals of a city updated this many hours ago or more are not read back.
constexpr int64_t kSignalHours = 3;

// Index 3 of city X gives section X03; the section named X alone holds the city's updatetime and
// counts.
std::wstring DaySection(const std::wstring& city, int index) { return rz::Format(L"%s%02d", city.c_str(), index); }

std::wstring SignalSection(const std::wstring& city, int index) {
    return rz::Format(L"%s_signal_%02d", city.c_str(), index);
}

// Month and day are padded to two digits, so 5 March 2024 becomes 2024-03-05 and can be compared
// as text with a day's strCurTime.
std::wstring DateText(const rz::time::KTime& time) {
    return rz::Format(L"%d-%02d-%02d", time.GetYear(), time.GetMonth(), time.GetDay());
}

// Some keys differ from their fields: strCurTime, the date by which records are matched, goes
// under "time", while strTime goes under "fbtime". A key renamed here has to change in
// ReadWholeDay, ReadDayRest and ReadRecentDays too. The "city" key is not read back; the readers
// set strCity from the city whose section they read.
void WriteDay(KIniFile& ini, const std::wstring& section, const std::wstring& city, const KDayWeather& day) {
    ini.SetString(section, L"city", city);
    ini.SetString(section, L"time", day.strCurTime);
    ini.SetString(section, L"temp", day.strTemp);
    ini.SetString(section, L"temphigh", day.strTempHigh);
    ini.SetString(section, L"templow", day.strTempLow);
    ini.SetString(section, L"weather", day.strWeather);
    ini.SetString(section, L"weatherday", day.strWeatherDay);
    ini.SetString(section, L"weathernight", day.strWeatherNight);
    ini.SetString(section, L"wind", day.strWind);
    ini.SetString(section, L"windlevel", day.strWindLevel);
    ini.SetString(section, L"sd", day.strSd);
    ini.SetString(section, L"fbtime", day.strTime);
    ini.SetString(section, L"aqi", day.airQuality.aqi);
    ini.SetString(section, L"pm25", day.airQuality.pm25);
    ini.SetString(section, L"dressingIndex", day.strDressingIndex);
    ini.SetString(section, L"pm10", day.airQuality.pm10);
    ini.SetString(section, L"pmso2", day.airQuality.so2);
    ini.SetString(section, L"pmno2", day.airQuality.no2);
    ini.SetString(section, L"rank", day.airQuality.rank);
    ini.SetString(section, L"rankper", day.airQuality.rankper);
}

// The keys that the age and completeness rules of the in-memory reader do not look at.
void ReadDayRest(const KIniFile& ini, const std::wstring& section, KDayWeather& day) {
    day.strWeatherDay = ini.GetString(section, L"weatherday");
    day.strWeatherNight = ini.GetString(section, L"weathernight");
    day.strSd = ini.GetString(section, L"sd");
    day.strTime = ini.GetString(section, L"fbtime");
    day.airQuality.aqi = ini.GetString(section, L"aqi");
    day.airQuality.pm25 = ini.GetString(section, L"pm25");
    day.strDressingIndex = ini.GetString(section, L"dressingIndex");
    day.airQuality.pm10 = ini.GetString(section, L"pm10");
    day.airQuality.so2 = ini.GetString(section, L"pmso2");
    day.airQuality.no2 = ini.GetString(section, L"pmno2");
    day.airQuality.rank = ini.GetString(section, L"rank");
    day.airQuality.rankper = ini.GetString(section, L"rankper");
}

// Takes a record as it stands, empty texts included. ReadRecentDays reads the same keys itself
// because it has to test some of them before it goes on.
KDayWeather ReadWholeDay(const KIniFile& ini, const std::wstring& section) {
    KDayWeather day;
    day.strCurTime = ini.GetString(section, L"time");
    day.strTemp = ini.GetString(section, L"temp");
    day.strTempHigh = ini.GetString(section, L"temphigh");
    day.strTempLow = ini.GetString(section, L"templow");
    day.strWeather = ini.GetString(section, L"weather");
    day.strWind = ini.GetString(section, L"wind");
    day.strWindLevel = ini.GetString(section, L"windlevel");
    ReadDayRest(ini, section, day);
    return day;
}

void WriteSignal(KIniFile& ini, const std::wstring& section, const KWeatherSignal& signal) {
    ini.SetString(section, L"type", signal.strSignalType);
    ini.SetString(section, L"level", signal.strSignalLevel);
    ini.SetString(section, L"url", signal.strSignalUrl);
    ini.SetString(section, L"detail", signal.strSignalDetail);
    // Stored as a signed int and turned back by the uint32_t cast in ReadSignal, so the two casts
    // belong together.
    ini.SetInt(section, L"time", static_cast<int>(signal.uSignalTime));
}

KWeatherSignal ReadSignal(const KIniFile& ini, const std::wstring& section) {
    KWeatherSignal signal;
    signal.strSignalType = ini.GetString(section, L"type");
    signal.strSignalLevel = ini.GetString(section, L"level");
    signal.strSignalUrl = ini.GetString(section, L"url");
    signal.strSignalDetail = ini.GetString(section, L"detail");
    signal.uSignalTime = static_cast<uint32_t>(ini.GetInt(section, L"time", 0));
    return signal;
}

std::vector<KWeatherSignal> ReadSignals(const KIniFile& ini, const std::wstring& city) {
    std::vector<KWeatherSignal> signals;
    // The count comes from the file, so it goes through CapWeatherCount before it decides how many
    // sections are read.
    const int count = CapWeatherCount(ini.GetInt(city, L"signal_count", 0));
    for (int i = 0; i < count; ++i) signals.push_back(ReadSignal(ini, SignalSection(city, i)));
    return signals;
}

// The pattern must hold exactly one integer field and be the same text that ReadRanking passes for
// this list; bestitem%02d with index 4 gives bestitem04. The list lengths are written by Write, in
// the rankcity section.
void WriteRankItems(KIniFile& ini, const wchar_t* pattern, const std::vector<KAqiRankItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const std::wstring section = rz::Format(pattern, static_cast<int>(i));
        ini.SetInt(section, L"rank", items[i].nRank);
        ini.SetInt(section, L"aqi", items[i].nAqi);
        ini.SetString(section, L"city", items[i].strCity);
    }
}

std::vector<KAqiRankItem> ReadRankItems(const KIniFile& ini, const wchar_t* countKey, const wchar_t* pattern) {
    std::vector<KAqiRankItem> items;
    const int count = CapWeatherCount(ini.GetInt(kRankCity, countKey, 0));
    for (int i = 0; i < count; ++i) {
        const std::wstring section = rz::Format(pattern, i);
        KAqiRankItem item;
        item.nRank = ini.GetInt(section, L"rank", 0);
        item.nAqi = ini.GetInt(section, L"aqi", 0);
        item.strCity = ini.GetString(section, L"city");
        items.push_back(std::move(item));
    }
    return items;
}

void ReadRanking(const KIniFile& ini, KAqiRankData& ranking) {
    ranking.Reset();
    ranking.updatetime.SetTime(static_cast<int64_t>(ini.GetInt(kRankCity, L"updatetime", 0)));
    ranking.best = ReadRankItems(ini, L"bestcount", L"bestitem%02d");
    ranking.worst = ReadRankItems(ini, L"worstcount", L"worstitem%02d");
}

// The days of one city as the in-memory reader keeps them: old records skipped, the list ended
// by a record without its date or its main texts.
std::vector<KDayWeather> ReadRecentDays(const KIniFile& ini, const std::wstring& city, const rz::time::KTime& now) {
    std::vector<KDayWeather> days;
    const int count = CapWeatherCount(ini.GetInt(city, L"count", 0));
    for (int i = 0; i < count; ++i) {
        const std::wstring section = DaySection(city, i);
        KDayWeather day;
        day.strTemp = ini.GetString(section, L"temp");
        day.strCurTime = ini.GetString(section, L"time");
        // An empty date ends the list before it could be parsed. An empty strTemp does not end it.
        if (day.strCurTime.empty()) break;
        rz::time::KTime date;
        date.FromString(day.strCurTime);
        const int64_t age = now.GetTime() - date.GetTime();
        // Integer division counts whole days: an age of 259199 seconds gives 2 and the record
        // stays, 259200 gives 3 and it is skipped. A date ahead of now has a negative age and is
        // kept. The test stands before the completeness check, so an old record with missing texts
        // is skipped and does not end the list.
        if (age > 0 && age / kSecondsPerDay > kMaxDayAge) continue;
        day.strTempHigh = ini.GetString(section, L"temphigh");
        day.strTempLow = ini.GetString(section, L"templow");
        day.strWeather = ini.GetString(section, L"weather");
        day.strWind = ini.GetString(section, L"wind");
        day.strWindLevel = ini.GetString(section, L"windlevel");
        if (day.strTempHigh.empty() || day.strTempLow.empty() || day.strWeather.empty() || day.strWind.empty() ||
            day.strWindLevel.empty()) {
            break;
        }
        ReadDayRest(ini, section, day);
        day.strCity = city;
        days.push_back(std::move(day));
    }
    return days;
}

// Has to run on the filtered list, because skipped records shift the positions: if records 00 and
// 01 were too old, record 02 sits at index 0. Without a match, or with an empty list, the result
// is 0, so 0 alone does not prove that there is a record for today.
int32_t TodayIndex(const std::vector<KDayWeather>& days, const rz::time::KTime& now) {
    for (size_t i = 0; i < days.size(); ++i) {
        rz::time::KTime date;
        date.FromString(days[i].strCurTime);
        if (date.IsSameDay(now)) return static_cast<int32_t>(i);
    }
    return 0;
}

}  // namespace

std::wstring GetWeatherCachePath() {
    return rz::GetModuleDir(rz::GetCurrentModule()) + L"ressrc\\chs\\weathercache.ini";
}

// The number table is held by pointer and not owned, so one passed in has to outlive the cache.
KWeatherCache::KWeatherCache(std::wstring path, const KCityNumber* cities)
    : m_path(std::move(path)), m_cityNumbers(cities ? cities : &KCityNumber::Instance()) {}

// The lock is held through the save, so no Merge can change a list between its count and its
// records. News is not written and therefore lives in memory only.
bool KWeatherCache::Write() {
    std::lock_guard<std::mutex> hold(m_lock);
    DeleteFileW(m_path.c_str());
    // Starting from an empty KIniFile keeps out sections of cities no longer cached and of days
    // beyond the present count.
    KIniFile ini;
    ini.SetString(kCurWeather, L"curcity", m_curCity);
    ini.SetString(kCurWeather, L"curcitynum", m_cityNumbers->GetCityNumber(m_curCity));
    ini.SetString(kCurWeather, L"curday", m_curDay);
    for (const KWeatherCacheCity& city : m_cities) {
        ini.SetInt(city.city, L"updatetime", static_cast<int>(city.updatetime));
        ini.SetInt(city.city, L"count", static_cast<int>(city.days.size()));
        for (size_t i = 0; i < city.days.size(); ++i) {
            WriteDay(ini, DaySection(city.city, static_cast<int>(i)), city.city, city.days[i]);
        }
        ini.SetInt(city.city, L"signal_count", static_cast<int>(city.signals.size()));
        for (size_t i = 0; i < city.signals.size(); ++i) {
            WriteSignal(ini, SignalSection(city.city, static_cast<int>(i)), city.signals[i]);
        }
    }
    ini.SetInt(kRankCity, L"bestcount", static_cast<int>(m_ranking.best.size()));
    ini.SetInt(kRankCity, L"worstcount", static_cast<int>(m_ranking.worst.size()));
    ini.SetInt(kRankCity, L"updatetime", static_cast<int>(m_ranking.updatetime.GetTime()));
    WriteRankItems(ini, L"bestitem%02d", m_ranking.best);
    WriteRankItems(ini, L"worstitem%02d", m_ranking.worst);
    return ini.SaveFile(m_path.c_str(), rz::ini::kIniUtf16);
}

// The cities and the ranking are parsed before m_lock is taken; the lock covers only the
// hand-over, so other threads see either the old content or the new. The whole city list is
// replaced, so a city that fails a check below also leaves the memory.
bool KWeatherCache::Read(const std::vector<std::wstring>& cities, const rz::time::KTime& now) {
    KIniFile ini;
    if (!ini.LoadFile(m_path.c_str(), rz::ini::kIniUtf16)) return false;
    std::vector<std::wstring> names = cities;
    // Sorting brings equal names together for std::unique, so a name given twice yields one entry.
    // The comparison is exact, and the cached cities end up in sorted order.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    std::vector<KWeatherCacheCity> read;
    for (const std::wstring& name : names) {
        KWeatherCacheCity city;
        city.city = name;
        city.updatetime = ini.GetInt(name, L"updatetime", 0);
        // 0 is also the default for a city that has no section in the file, so such a city is
        // passed over.
        if (city.updatetime == 0) continue;
        city.days = ReadRecentDays(ini, name, now);
        city.nTodayIndex = TodayIndex(city.days, now);
        // An age of 10799 seconds divides to 2 hours and the signals are read; from 10800 seconds
        // on it is 3 and the list stays empty, while the days can still be used.
        if ((now.GetTime() - city.updatetime) / kSecondsPerHour < kSignalHours) city.signals = ReadSignals(ini, name);
        // Counted after old records were skipped: eight stored days with three too old leave five,
        // one short of the minimum, and the city is left out.
        if (city.days.size() < kMinDaysRead) continue;
        SplitDayNight(city.days);
        read.push_back(std::move(city));
    }
    KAqiRankData ranking;
    ReadRanking(ini, ranking);

    std::lock_guard<std::mutex> hold(m_lock);
    m_curCity = ini.GetString(kCurWeather, L"curcity");
    m_curDay = ini.GetString(kCurWeather, L"curday");
    m_cities = std::move(read);
    m_ranking = std::move(ranking);
    return true;
}

// Updates the city's entry or adds one, and in both cases moves the current city and day to the
// answer's today. The current city comes from that record's strCity, not from the argument.
void KWeatherCache::Merge(const std::wstring& city, const KWeatherData& data) {
    // This check has to come first: below, nTodayIndex is used as an index without a test, and
    // front() needs at least one day.
    if (!data.IsValid()) return;
    std::lock_guard<std::mutex> hold(m_lock);
    const KDayWeather& today = data.days[data.nTodayIndex];
    m_curCity = today.strCity;
    m_curDay = today.strCurTime;
    const auto cached = std::find_if(m_cities.begin(), m_cities.end(), [&](const KWeatherCacheCity& entry) {
        return rz::EqualsNoCase(entry.city, city);
    });
    // The cast keeps the low 32 bits, so the stored time is never negative.
    const int64_t updatetime = static_cast<uint32_t>(data.timeCurrent.GetTime());
    if (cached == m_cities.end()) {
        KWeatherCacheCity entry;
        entry.city = city;
        entry.updatetime = updatetime;
        entry.days = data.days;
        SplitDayNight(entry.days);
        entry.signals = data.signals;
        entry.news = data.news;
        entry.nTodayIndex = data.nTodayIndex;
        m_cities.push_back(std::move(entry));
        return;
    }
    cached->updatetime = updatetime;
    // The lookup ignores case while IsFresh compares exactly, so the entry takes over the spelling
    // given here and a later IsFresh with that spelling finds it.
    cached->city = city;
    cached->signals = data.signals;
    cached->news = data.news;
    const std::wstring& firstDate = data.days.front().strCurTime;
    const auto overlap = std::find_if(cached->days.begin(), cached->days.end(),
                                      [&](const KDayWeather& day) { return day.strCurTime == firstDate; });
    // With no cached record of the answer's first date there is no point at which to join the two
    // lists, so the answer replaces the cached days whole.
    if (overlap == cached->days.end()) {
        cached->days = data.days;
        SplitDayNight(cached->days);
        cached->nTodayIndex = data.nTodayIndex;
        return;
    }
    // With cached days from the 1st to the 10th and an answer starting on the 8th, before is 7 and
    // kept is 5: the 3rd to the 7th stay, and the answer takes the place of everything from the
    // 8th on. When the answer starts at the first cached day, kept is 0.
    const size_t before = static_cast<size_t>(overlap - cached->days.begin());
    const size_t kept = std::min(before, kKeptEarlierDays);
    // Built in a separate vector because overlap points into cached->days and must stay valid
    // until the kept days are copied.
    std::vector<KDayWeather> days(overlap - kept, overlap);
    days.insert(days.end(), data.days.begin(), data.days.end());
    cached->days = std::move(days);
    // The kept days now stand before the answer, so its index moves by their number: today at 1
    // with 5 days kept is found at 6.
    cached->nTodayIndex = data.nTodayIndex + static_cast<int32_t>(kept);
}

bool KWeatherCache::IsFresh(const std::wstring& city, const rz::time::KTime& now) {
    std::lock_guard<std::mutex> hold(m_lock);
    const auto cached = std::find_if(m_cities.begin(), m_cities.end(),
                                     [&](const KWeatherCacheCity& entry) { return entry.city == city; });
    if (cached == m_cities.end()) return false;
    const int64_t age = now.GetTime() - cached->updatetime;
    // With the default interval an age of 3599 seconds is fresh and 3600 is not. A negative age,
    // as after the clock was set back, counts as stale.
    if (age < 0 || age >= m_freshSeconds) return false;
    // An entry whose index has no record, such as one without days, still counts as fresh but
    // leaves the current city and day as they were.
    if (cached->nTodayIndex >= 0 && cached->nTodayIndex < static_cast<int32_t>(cached->days.size())) {
        const KDayWeather& today = cached->days[cached->nTodayIndex];
        m_curCity = today.strCity;
        m_curDay = today.strCurTime;
    }
    return true;
}

// The cached entries are left alone, so older data of the city can still be served; GetDayRecord
// then looks for the date set here.
void KWeatherCache::MarkFailed(const std::wstring& city, const rz::time::KTime& now) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_curCity = city;
    m_curDay = DateText(now);
}

// The date looked for is the cache's single current day, whichever city it was set for. When no
// record matches, the caller's day is left untouched.
bool KWeatherCache::GetDayRecord(const std::wstring& city, KDayWeather& day, const rz::time::KTime& now) {
    std::vector<KDayWeather> days;
    rz::time::KTime wanted = now;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto cached = std::find_if(m_cities.begin(), m_cities.end(), [&](const KWeatherCacheCity& entry) {
            return rz::EqualsNoCase(entry.city, city);
        });
        if (cached == m_cities.end()) return false;
        // The days are copied so that the search below runs without the lock.
        days = cached->days;
        if (!m_curDay.empty()) wanted.FromString(m_curDay);
    }
    // Passing the current day through KTime and back gives it the padded form that the text
    // comparison below depends on.
    const std::wstring date = rz::Format(L"%04d-%02d-%02d", wanted.GetYear(), wanted.GetMonth(), wanted.GetDay());
    for (const KDayWeather& candidate : days) {
        if (candidate.strCurTime == date) {
            day = candidate;
            return true;
        }
    }
    return false;
}

void KWeatherCache::SplitDayNight(std::vector<KDayWeather>& days) {
    for (KDayWeather& day : days) {
        // Both parts must be filled for a record to be left alone; if only one is, both are set
        // again from strWeather.
        if (!day.strWeatherDay.empty() && !day.strWeatherNight.empty()) continue;
        day.strWeatherDay = day.strWeather;
        day.strWeatherNight = day.strWeather;
        const size_t turn = day.strWeather.find(kTurn);
        // 晴转多云 has the mark at position 1 and splits into 晴 for the day and 多云 for the night. Only
        // the first mark is looked at: when it stands at 0, as in 转晴, or is absent, both parts
        // keep the whole text.
        if (turn == std::wstring::npos || turn == 0) continue;
        day.strWeatherDay = day.strWeather.substr(0, turn);
        // The + 1 steps over kTurn, which is one wchar_t long.
        day.strWeatherNight = day.strWeather.substr(turn + 1);
    }
}

// Takes effect at the next IsFresh. With zero or less no city is fresh, since negative ages are
// refused as well.
void KWeatherCache::SetFreshSeconds(int64_t seconds) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_freshSeconds = seconds;
}

// The copy is made under the lock, so the caller can walk it while other threads merge; changing
// it does not alter the cache.
std::vector<KWeatherCacheCity> KWeatherCache::Cities() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_cities;
}

KAqiRankData KWeatherCache::Ranking() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ranking;
}

void KWeatherCache::SetRanking(const KAqiRankData& ranking) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_ranking = ranking;
}

std::wstring KWeatherCache::CurCity() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_curCity;
}

std::wstring KWeatherCache::CurDay() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_curDay;
}

// Unlike KWeatherCache::Read, this applies no age limit and no minimum number of days, keeps
// incomplete records, and takes the signals whatever the city's update time.
bool ReadWeatherCache(const std::wstring& path, KWeatherCacheBlock& block, bool withRanking,
                      const rz::time::KTime& now) {
    KIniFile ini;
    if (!ini.LoadFile(path.c_str(), rz::ini::kIniUtf16)) return false;
    block.curcity = ini.GetString(kCurWeather, L"curcity");
    block.curcitynum = ini.GetString(kCurWeather, L"curcitynum");
    block.curday = ini.GetString(kCurWeather, L"curday");
    block.vpn = ini.GetInt(kCurWeather, L"vpn", 0);
    block.data.Reset();
    // Zero-padded as the days are dated, so that today's record is found.
    if (block.curday.empty()) block.curday = DateText(now);

    const std::wstring& city = block.curcity;
    block.updatetime = ini.GetInt(city, L"updatetime", 0);
    const int count = CapWeatherCount(ini.GetInt(city, L"count", 0));
    bool todayFound = false;
    for (int i = 0; i < count; ++i) {
        KDayWeather day = ReadWholeDay(ini, DaySection(city, i));
        day.strCity = city;
        if (!todayFound && day.strCurTime == block.curday) {
            // Each record is appended, so the file index i is also the position in days. The first
            // match wins; without one the index stays as Reset left it.
            block.data.nTodayIndex = i;
            todayFound = true;
        }
        block.data.days.push_back(std::move(day));
    }
    block.data.signals = ReadSignals(ini, city);
    // When the ranking is not asked for, block.ranking keeps what it held before the call.
    if (withRanking) ReadRanking(ini, block.ranking);
    return true;
}

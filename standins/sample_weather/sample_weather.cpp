/*
 * Fills weather records from the sections of an ini file and writes such records out as keyed
 * bundles. Load collects the numbered day sections, gives the first of them the details that hold
 * for now only, adds warnings with their news, and builds the ranking last, because it takes over
 * the first day's air quality. The caller's sample is assigned at the very end, so a failed Load
 * leaves it as it was. The two Write functions share the Put helpers, which store a list as a
 * count plus numbered nested bundles.
 */
#include "sample_weather/sample_weather.h"

#include "common/ini/ini_wrap_ex.h"
#include "common/module_path.h"
#include "common/text.h"

namespace sample_weather {
namespace {

constexpr int kMaxDays = 15;
constexpr int kMaxItems = 20;
constexpr wchar_t kTurn[] = L"转";

// A missing key reads as an empty string, the sign by which the readers below tell an absent
// entry.
std::wstring Get(const KIniWrapEx& ini, const std::wstring& section, const wchar_t* key) {
    return ini.GetString(section, key, L"");
}

std::wstring DateText(const rz::time::KTime& day) {
    return rz::Format(L"%04d-%02d-%02d", day.GetYear(), day.GetMonth(), day.GetDay());
}

// Noon of today + `offset` days, so that a change of summer time cannot move the date.
rz::time::KTime DayFrom(const rz::time::KTime& now, int offset) {
    // On a 25-hour day, midnight plus 86400 seconds would be 23:00 of the same date; the extra 12
    // hours make it 11:00 of the next one.
    const rz::time::KTime midnight(now.GetYear(), now.GetMonth(), now.GetDay());
    return rz::time::KTime(midnight.GetTime() + int64_t(offset) * 86400 + 12 * 3600);
}

// The fields are filled before they are checked, so after false `day` is partly written and the
// caller must drop it.
bool ReadDay(const KIniWrapEx& ini, int index, const std::wstring& city, const rz::time::KTime& now, KDayWeather& day) {
    const std::wstring section = rz::Format(L"day%d", index);
    day.strTempHigh = Get(ini, section, L"high");
    day.strTempLow = Get(ini, section, L"low");
    day.strWeatherDay = Get(ini, section, L"day");
    day.strWeatherNight = Get(ini, section, L"night");
    day.strWind = Get(ini, section, L"wind");
    day.strWindLevel = Get(ini, section, L"windlevel");
    // The night text is the one entry that may be missing. The values are only tested for being
    // there, so a temperature that is no number passes.
    if (day.strTempHigh.empty() || day.strTempLow.empty() || day.strWeatherDay.empty() || day.strWind.empty() ||
        day.strWindLevel.empty()) {
        return false;
    }
    if (day.strWeatherNight.empty()) day.strWeatherNight = day.strWeatherDay;
    // 晴 by day and 多云 by night give 晴转多云; the same text twice is written once.
    day.strWeather =
        day.strWeatherDay == day.strWeatherNight ? day.strWeatherDay : day.strWeatherDay + kTurn + day.strWeatherNight;
    day.strCurTime = DateText(DayFrom(now, index));
    day.strCity = city;
    // Minutes are dropped: at 14:37 the text ends in 14:00. Each day record gets the date of `now`
    // here, while strCurTime moves on with the index.
    day.strTime = rz::Format(L"%s %02d:00", DateText(now).c_str(), now.GetHour());
    return true;
}

// These entries stand in [city], not in a day section, and may be empty. Load calls this for the
// first day alone, so later days keep these fields as constructed.
void ReadToday(const KIniWrapEx& ini, KDayWeather& day) {
    const std::wstring section = L"city";
    day.strTemp = Get(ini, section, L"temp");
    day.strSd = Get(ini, section, L"sd");
    day.strDressingIndex = Get(ini, section, L"dressing");
    day.strDressingIndexDesc = Get(ini, section, L"dressingdesc");
    day.strComfort = Get(ini, section, L"comfort");
    KAirQuality& air = day.airQuality;
    air.aqi = Get(ini, section, L"aqi");
    air.pm25 = Get(ini, section, L"pm25");
    air.pm10 = Get(ini, section, L"pm10");
    air.no2 = Get(ini, section, L"no2");
    air.so2 = Get(ini, section, L"so2");
    air.rank = Get(ini, section, L"rank");
    air.rankper = Get(ini, section, L"rankper");
}

// Sections count from warning0 without gaps: with warning0 and warning2 only the first is read, as
// the missing warning1 ends the loop.
void ReadWarnings(const KIniWrapEx& ini, const rz::time::KTime& now, KWeatherData& data) {
    for (int i = 0; i < kMaxItems; ++i) {
        const std::wstring section = rz::Format(L"warning%d", i);
        KWeatherSignal signal;
        signal.strSignalType = Get(ini, section, L"type");
        signal.strSignalLevel = Get(ini, section, L"level");
        if (signal.strSignalType.empty() || signal.strSignalLevel.empty()) break;
        signal.strSignalDetail = Get(ini, section, L"detail");
        signal.strSignalUrl = Get(ini, section, L"url");
        signal.uSignalTime = uint32_t(now.GetTime());
        data.signals.push_back(signal);
        KWeatherNews news;
        news.strNewsTitle = Get(ini, section, L"title");
        // The signal is already stored here, so an untitled warning is a signal without news. If
        // only warning1 has a title, news 0 belongs to signal 1.
        if (news.strNewsTitle.empty()) continue;
        news.strInfoType = L"warning";
        news.strWarnType = signal.strSignalType;
        news.strWarnLevel = signal.strSignalLevel;
        news.strNewsUrl = signal.strSignalUrl;
        news.strNewsSrc = Get(ini, section, L"source");
        data.news.push_back(news);
    }
}

// "city,aqi" lines under best0, best1 ... of [ranking].
std::vector<KAqiRankItem> ReadRankItems(const KIniWrapEx& ini, const wchar_t* prefix) {
    std::vector<KAqiRankItem> items;
    for (int i = 0; i < kMaxItems; ++i) {
        const std::wstring line = Get(ini, L"ranking", rz::Format(L"%s%d", prefix, i).c_str());
        const size_t comma = line.find(L',');
        if (line.empty() || comma == 0 || comma == std::wstring::npos) break;
        KAqiRankItem item;
        item.nRank = i + 1;
        item.strCity = line.substr(0, comma);
        // "X,35" as best0 gives rank 1, city X and 35. With nothing after the comma, _wtoi gets an
        // empty string and returns 0, as it does for text that is no number.
        item.nAqi = _wtoi(line.c_str() + comma + 1);
        items.push_back(item);
    }
    return items;
}

void PutAirQuality(const KAirQuality& air, rz::IBundle& parent) {
    rz::KBundle bundle;
    bundle.PutString(L"rank", air.rank.c_str());
    bundle.PutString(L"rankper", air.rankper.c_str());
    bundle.PutString(L"aqi", air.aqi.c_str());
    bundle.PutString(L"pm25", air.pm25.c_str());
    bundle.PutString(L"pm10", air.pm10.c_str());
    bundle.PutString(L"no2", air.no2.c_str());
    bundle.PutString(L"so2", air.so2.c_str());
    parent.PutBundle(L"pm25", &bundle);
}

void PutDay(const KDayWeather& day, rz::IBundle& bundle) {
    // The pointers refer into `day`, which outlives this table. Empty texts are written too, so
    // each day bundle has the same keys.
    const std::pair<const wchar_t*, const std::wstring*> texts[] = {
        {L"strCurTime", &day.strCurTime},
        {L"strCity", &day.strCity},
        {L"strTemp", &day.strTemp},
        {L"strTempHigh", &day.strTempHigh},
        {L"strTempLow", &day.strTempLow},
        {L"strWeather", &day.strWeather},
        {L"strWeatherDay", &day.strWeatherDay},
        {L"strWeatherNight", &day.strWeatherNight},
        {L"strWind", &day.strWind},
        {L"strWindLevel", &day.strWindLevel},
        {L"strSd", &day.strSd},
        {L"strTime", &day.strTime},
        {L"strDressingIndex", &day.strDressingIndex},
        {L"strDressingIndexDesc", &day.strDressingIndexDesc},
        {L"strComfort", &day.strComfort},
    };
    for (const auto& [key, text] : texts) bundle.PutString(key, text->c_str());
    PutAirQuality(day.airQuality, bundle);
}

void PutSignal(const KWeatherSignal& signal, rz::IBundle& bundle) {
    bundle.PutInt(L"uSignalTime", int32_t(signal.uSignalTime));
    bundle.PutString(L"strSignalType", signal.strSignalType.c_str());
    bundle.PutString(L"strSignalLevel", signal.strSignalLevel.c_str());
    bundle.PutString(L"strSignalUrl", signal.strSignalUrl.c_str());
    bundle.PutString(L"strSignalDetail", signal.strSignalDetail.c_str());
}

// Writes the count even when it is 0, then numbers the items from 0: two signals give signalCount
// 2, signal_0 and signal_1. `itemPattern` must hold one %d.
template <typename Record, typename Put>
void PutList(const std::vector<Record>& records, const wchar_t* countKey, const wchar_t* itemPattern, Put put,
             rz::IBundle& bundle) {
    bundle.PutInt(countKey, int32_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        rz::KBundle item;
        put(records[i], item);
        bundle.PutBundle(rz::Format(itemPattern, int(i)).c_str(), &item);
    }
}

void PutRankItem(const KAqiRankItem& item, rz::IBundle& bundle) {
    bundle.PutInt(L"nRank", item.nRank);
    bundle.PutInt(L"nAqi", item.nAqi);
    bundle.PutString(L"strCity", item.strCity.c_str());
}

}  // namespace

std::wstring PathBeside(HMODULE module) { return rz::GetModuleDir(module) + L"data\\sample_weather.ini"; }

bool Load(const std::wstring& path, const rz::time::KTime& now, SampleWeather& sample) {
    KIniWrapEx ini;
    if (!ini.LoadFile(path.c_str(), rz::ini::kIniUtf8)) return false;
    const std::wstring city = Get(ini, L"city", L"name");
    if (city.empty()) return false;
    KWeatherData data;
    for (int i = 0; i < kMaxDays; ++i) {
        KDayWeather day;
        if (!ReadDay(ini, i, city, now, day)) break;
        data.days.push_back(day);
    }
    // Five complete days fail, six pass. The check also makes front() valid below, which an empty
    // list would not allow.
    if (int(data.days.size()) < kMinDays) return false;
    // Must run before the ranking copies the air quality of this record, which is filled here.
    ReadToday(ini, data.days.front());
    data.nTodayIndex = 0;
    data.timeCurrent = now;
    ReadWarnings(ini, now, data);

    KAqiRankData ranking;
    ranking.strCity = city;
    ranking.airQuality = data.days.front().airQuality;
    ranking.updatetime = now;
    ranking.best = ReadRankItems(ini, L"best");
    ranking.worst = ReadRankItems(ini, L"worst");

    // No return of false follows. The ranking has its own copy of the air quality, so `data` can
    // be moved first.
    sample.data = std::move(data);
    sample.ranking = std::move(ranking);
    return true;
}

void WriteWeatherBundle(const KWeatherData& data, rz::IBundle& bundle) {
    // Without this a bundle used before would keep old items, such as a weather_14 beyond a new
    // count of 10.
    bundle.Clear();
    bundle.PutInt(L"nTodayIndex", data.nTodayIndex);
    bundle.PutInt(L"timeCurrent", int32_t(data.timeCurrent.GetTime()));
    PutList(data.days, L"weatherCount", L"weather_%d", PutDay, bundle);
    PutList(data.signals, L"signalCount", L"signal_%d", PutSignal, bundle);
    PutList(
        data.news, L"newsCount", L"news_%d",
        [](const KWeatherNews& news, rz::IBundle& item) { news.WriteBundle(&item); }, bundle);
}

void WriteRankingBundle(const KAqiRankData& ranking, rz::IBundle& bundle) {
    bundle.Clear();
    bundle.PutString(L"strCity", ranking.strCity.c_str());
    PutAirQuality(ranking.airQuality, bundle);
    bundle.PutInt(L"updatetime", int32_t(ranking.updatetime.GetTime()));
    PutList(ranking.best, L"bestcityscount", L"bestcity_%d", PutRankItem, bundle);
    PutList(ranking.worst, L"worstcityscount", L"worstcity_%d", PutRankItem, bundle);
}

}  // namespace sample_weather

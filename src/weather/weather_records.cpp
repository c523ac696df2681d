/*
 * Turns the query library's bundles into weather records, and a news item back into a bundle.
 * KWeatherData and KAqiRankData are the outer readers: they reset themselves, read their own
 * fields and leave the numbered nested bundles to ReadList, which lets each item's own ReadBundle
 * fill it. Every ReadBundle answers false for a null bundle; the two outer records have emptied
 * their lists by then, while the others keep what they held.
 */
#include "weather/weather_records.h"

#include "common/text.h"
#include "weather/weather_limits.h"

namespace {

std::wstring Text(rz::IBundle* bundle, const wchar_t* key) {
    const wchar_t* text = bundle->GetString(key, L"");
    return text ? text : L"";
}

// Appends one record per item key "prefix%d" for i below the count under `countKey`; an item key
// without a nested bundle gives a record of empty fields.
template <typename Record>
void ReadList(rz::IBundle* bundle, const wchar_t* countKey, const wchar_t* itemPattern, std::vector<Record>& out) {
    // The count comes from the bundle, so it is capped before it sets the number of loop passes.
    const int count = CapWeatherCount(bundle->GetInt(countKey, 0));
    for (int i = 0; i < count; ++i) {
        Record record;
        // With a count of 2 the day keys are weather_0 and weather_1. A false result still leaves
        // a record in place: dropping it would shift the later days, and nTodayIndex would point
        // at another one.
        record.ReadBundle(bundle->GetBundle(rz::Format(itemPattern, i).c_str()));
        out.push_back(std::move(record));
    }
}

// The news item's texts, read and written under the same names.
constexpr struct {
    const wchar_t* key;
    // Pointer to member, so one row serves both ReadBundle and WriteBundle and the key cannot
    // differ between them.
    std::wstring KWeatherNews::*member;
} kNewsTexts[] = {
    {L"strInfoType", &KWeatherNews::strInfoType},   {L"strWarnType", &KWeatherNews::strWarnType},
    {L"strWarnLevel", &KWeatherNews::strWarnLevel}, {L"strNewsTitle", &KWeatherNews::strNewsTitle},
    {L"strNewsUrl", &KWeatherNews::strNewsUrl},     {L"strNewsSrc", &KWeatherNews::strNewsSrc},
    {L"strEndTime", &KWeatherNews::strEndTime},     {L"strExtra", &KWeatherNews::strExtra},
};

}  // namespace

bool KAirQuality::ReadBundle(rz::IBundle* bundle) {
    if (!bundle) return false;
    rank = Text(bundle, L"rank");
    rankper = Text(bundle, L"rankper");
    aqi = Text(bundle, L"aqi");
    pm25 = Text(bundle, L"pm25");
    pm10 = Text(bundle, L"pm10");
    no2 = Text(bundle, L"no2");
    so2 = Text(bundle, L"so2");
    return true;
}

bool KDayWeather::ReadBundle(rz::IBundle* bundle) {
    if (!bundle) return false;
    strCurTime = Text(bundle, L"strCurTime");
    strCity = Text(bundle, L"strCity");
    strTemp = Text(bundle, L"strTemp");
    strTempHigh = Text(bundle, L"strTempHigh");
    strTempLow = Text(bundle, L"strTempLow");
    strWeather = Text(bundle, L"strWeather");
    strWeatherDay = Text(bundle, L"strWeatherDay");
    strWeatherNight = Text(bundle, L"strWeatherNight");
    strWind = Text(bundle, L"strWind");
    strWindLevel = Text(bundle, L"strWindLevel");
    strSd = Text(bundle, L"strSd");
    strTime = Text(bundle, L"strTime");
    strDressingIndex = Text(bundle, L"strDressingIndex");
    strDressingIndexDesc = Text(bundle, L"strDressingIndexDesc");
    strComfort = Text(bundle, L"strComfort");
    // Cleared first because the nested read leaves the record unchanged on a null bundle; a reused
    // day would keep its former air quality.
    airQuality = {};
    airQuality.ReadBundle(bundle->GetBundle(L"pm25"));
    return true;
}

bool KWeatherSignal::ReadBundle(rz::IBundle* bundle) {
    if (!bundle) return false;
    // The cast keeps the 32 bits, so a value of -2147483648 becomes 2147483648, a time in 2038.
    uSignalTime = static_cast<uint32_t>(bundle->GetInt(L"uSignalTime", 0));
    strSignalType = Text(bundle, L"strSignalType");
    strSignalLevel = Text(bundle, L"strSignalLevel");
    strSignalUrl = Text(bundle, L"strSignalUrl");
    strSignalDetail = Text(bundle, L"strSignalDetail");
    return true;
}

bool KWeatherNews::ReadBundle(rz::IBundle* bundle) {
    if (!bundle) return false;
    for (const auto& text : kNewsTexts) this->*text.member = Text(bundle, text.key);
    return true;
}

void KWeatherNews::WriteBundle(rz::IBundle* bundle) const {
    if (!bundle) return;
    bundle->Clear();
    for (const auto& text : kNewsTexts) bundle->PutString(text.key, (this->*text.member).c_str());
}

// The comparison is exact, case included. `out` is not cleared, so calls for several signals
// collect into one list, and two signals of equal type and level add the same news twice.
void KWeatherNews::FilterByType(const std::vector<KWeatherNews>& news, const KWeatherSignal& signal,
                                std::vector<KWeatherNews>& out) {
    for (const KWeatherNews& item : news) {
        if (item.strWarnType == signal.strSignalType && item.strWarnLevel == signal.strSignalLevel) out.push_back(item);
    }
}

void KWeatherData::Reset() {
    // With no days left, index 0 fails IsValid as well, so an emptied record does not pass for a
    // usable one.
    nTodayIndex = 0;
    days.clear();
    signals.clear();
    news.clear();
}

bool KWeatherData::ReadBundle(rz::IBundle* bundle) {
    Reset();
    if (!bundle) return false;
    // Stored as sent: with 3 days an index of 3 or -1 is kept, so IsValid has to be asked before
    // `days` is indexed with it.
    nTodayIndex = bundle->GetInt(L"nTodayIndex", 0);
    // The library sends 32-bit seconds; a negative value is not a time the module can show.
    timeCurrent.SetTime(static_cast<int64_t>(bundle->GetInt(L"timeCurrent", 0)));
    ReadList(bundle, L"weatherCount", L"weather_%d", days);
    ReadList(bundle, L"signalCount", L"signal_%d", signals);
    ReadList(bundle, L"newsCount", L"news_%d", news);
    return true;
}

bool KAqiRankItem::ReadBundle(rz::IBundle* bundle) {
    if (!bundle) return false;
    nRank = bundle->GetInt(L"nRank", 0);
    nAqi = bundle->GetInt(L"nAqi", 0);
    strCity = Text(bundle, L"strCity");
    return true;
}

// updatetime stays, so after a null bundle it still holds the time of the earlier answer.
void KAqiRankData::Reset() {
    strCity.clear();
    airQuality = {};
    best.clear();
    worst.clear();
}

bool KAqiRankData::ReadBundle(rz::IBundle* bundle) {
    Reset();
    if (!bundle) return false;
    strCity = Text(bundle, L"strCity");
    airQuality.ReadBundle(bundle->GetBundle(L"pm25"));
    updatetime.SetTime(static_cast<int64_t>(bundle->GetInt(L"updatetime", 0)));
    ReadList(bundle, L"bestcityscount", L"bestcity_%d", best);
    ReadList(bundle, L"worstcityscount", L"worstcity_%d", worst);
    return true;
}

void KForecastItem::Reset() {
    nType = kNone;
    notice.clear();
    signals.clear();
    days.clear();
    news.clear();
}

std::wstring FormatDayWeatherDebug(const KDayWeather& day) {
    const KAirQuality& air = day.airQuality;
    // Fills the last %s of the line below. The arguments follow the order of the names in each
    // format, so a new field needs its name and its argument at the same position.
    const std::wstring airLine =
        rz::Format(L"aqi:%s pm25:%s pm10:%s no2:%s so2:%s rank:%s rankper:%s", air.aqi.c_str(), air.pm25.c_str(),
                   air.pm10.c_str(), air.no2.c_str(), air.so2.c_str(), air.rank.c_str(), air.rankper.c_str());
    return rz::Format(
        L"strCurTime:%s strCity:%s strTemp:%s strTempHigh:%s strTempLow:%s strWeather:%s strWeatherDay:%s "
        L"strWeatherNight:%s strWind:%s strWindLevel:%s strSd:%s strTime:%s strDressingIndex:%s strComfort:%s %s",
        day.strCurTime.c_str(), day.strCity.c_str(), day.strTemp.c_str(), day.strTempHigh.c_str(),
        day.strTempLow.c_str(), day.strWeather.c_str(), day.strWeatherDay.c_str(), day.strWeatherNight.c_str(),
        day.strWind.c_str(), day.strWindLevel.c_str(), day.strSd.c_str(), day.strTime.c_str(),
        day.strDressingIndex.c_str(), day.strComfort.c_str(), airLine.c_str());
}

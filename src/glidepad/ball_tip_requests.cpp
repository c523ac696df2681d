#include "glidepad/ball_tip_requests.h"

#include "common/nolvet/pop_control_client.h"
#include "common/text.h"
#include "common/win.h"

#include <algorithm>
#include <iterator>

namespace rz {

namespace {

constexpr int kPopTimeoutSeconds = 60;
constexpr int kTailResultDisplayMs = 5000;
constexpr int kTailResultType = 1;
// The network skin draws its own tail; a result strip beside it would cover it.
constexpr wchar_t kNetworkSkin[] = L"snet";

bool Admitted(KPopControlClient& pop) { return pop.IsValid() && pop.Ask() == 0; }

}  // namespace

bool ShowMemoryTipPop(int score, bool forced, int64_t memory) {
    KPopControlClient pop;
    pop.SetPopName(L"seppdup_mem_tip");
    pop.SetConfigInt(L"tiptype", forced ? 6 : 7);
    pop.SetParamInt(L"tiptype", forced ? 2 : 1);
    pop.SetParamInt(L"score", score);
    pop.SetParamText(L"memsize", std::to_wstring(memory).c_str());
    pop.SetTimeout(kPopTimeoutSeconds);
    return Admitted(pop);
}

bool ShowSoftTipPop(const std::wstring& name, int64_t memory) {
    KPopControlClient pop;
    pop.SetPopName(L"speedup_soft_tip");
    pop.SetConfigInt(L"tiptype", 35);
    pop.SetParamInt(L"softid", 0);
    pop.SetParamText(L"softname", name.c_str());
    pop.SetParamText(L"softmemsize", std::to_wstring(memory).c_str());
    pop.SetTimeout(kPopTimeoutSeconds);
    return Admitted(pop);
}

bool ShowReleaseMemTipPop(int64_t memory) {
    KPopControlClient pop;
    pop.SetPopName(L"speedup_release_mem_tip");
    pop.SetConfigInt(L"tiptype", 40);
    pop.SetParamText(L"release_mem", std::to_wstring(memory).c_str());
    pop.SetTimeout(kPopTimeoutSeconds);
    return Admitted(pop);
}

bool ShowTomorrowArrowTipPop(const KDayWeather& day) {
    KPopControlClient pop;
    pop.SetPopName(L"tomorrow_arrow_tip");
    pop.Reset();
    pop.SetParamText(L"weather", day.strWeather.c_str());
    pop.SetParamText(L"lowtemp", day.strTempLow.c_str());
    pop.SetParamText(L"hightemp", day.strTempHigh.c_str());
    pop.SetTimeout(kPopTimeoutSeconds);
    return Admitted(pop);
}

bool ShowStartupTrashTipPop() {
    KPopControlClient pop;
    pop.SetPopName(L"startup_trash_warning_tip");
    pop.SetParamText(L"tipname", L"startup_trash_warning_tip");
    pop.SetConfigInt(L"tiptype", 11);
    pop.SetConfigInt(L"priority", 4);
    pop.SetConfigInt(L"timeout", 90000);
    pop.SetParamText(L"ScanTime", L"1024");
    pop.SetParamText(L"RubbishSize", L"12");
    pop.SetParamInt(L"RunTime", static_cast<int>(::GetTickCount()));
    pop.SetParamText(L"CmdFmtForClean", L"/src:%d /scan:0");
    pop.SetParamText(L"TrashSizeForUI", L"12M");
    return Admitted(pop);
}

bool BuildProcessResultText(const std::wstring& pageName, const std::wstring& arg1, const std::wstring& arg2,
                            OptResultInfo& record) {
    const struct {
        const wchar_t* page;
        const wchar_t* text;
        const wchar_t* button;
        const wchar_t* command;  // null: a fixed command below
    } rows[] = {
        {L"black_process_tip", L"已帮您关闭了%s", L"深度加速", nullptr},
        {L"hung_process_tip", L"已帮您关闭了%s", L"深度加速", nullptr},
        {L"high_cpu_process_tip", L"加速成功，CPU占用降低%s%%", L"深度加速", nullptr},
        {L"residual_process_clean", L"已帮您关闭了%s残留进程", L"不再关闭", L"/cancelautoclean:\"%s\""},
        {L"black_process_intercept", L"已帮您关闭了%s", L"不再关闭", L"/cancelintercept:\"%s\""},
    };
    const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const auto& r) { return pageName == r.page; });
    if (row == std::end(rows)) return false;
    if (row->command && arg2.find(L'"') != std::wstring::npos) return false;
    record.text = Format(row->text, arg1.c_str());
    record.buttonText = row->button;
    record.command = row->command ? Format(row->command, arg2.c_str()) : L"/deepopt";
    record.type = kTailResultType;
    record.displayMilliseconds = kTailResultDisplayMs;
    return true;
}

bool CanShowTailResultNow(const TailResultState& state) {
    if (state.checkCurrentTip && state.tipShowing) return false;
    if (state.dragging || state.speedUpRunning) return false;
    if (state.lastSkin == kNetworkSkin) return false;
    return state.ballShown && !state.noInterrupt;
}

WeatherPopStep NextWeatherPopStep(bool delayed, int memoryLoad, int postponementMs) {
    constexpr int kBusyMemoryLoad = 90;
    constexpr int kLongestPostponementMs = 120000;
    if (delayed) return WeatherPopStep::Wait;
    if (memoryLoad >= kBusyMemoryLoad && postponementMs < kLongestPostponementMs) return WeatherPopStep::Postpone;
    return WeatherPopStep::Ask;
}

bool ShouldOfferRightBallGuide(int cpuLoad, bool docked) {
    constexpr int kGuideCpuLimit = 50;
    return cpuLoad < kGuideCpuLimit && !docked;
}

KDayWeather BuildTestDayWeather(int kind, const std::wstring& today) {
    const struct {
        const wchar_t* day;
        const wchar_t* night;
        const wchar_t* temp;
        const wchar_t* high;
        const wchar_t* low;
        const wchar_t* aqi;
        const wchar_t* pm25;
        const wchar_t* humidity;
        const wchar_t* wind;
        const wchar_t* windLevel;
    } kinds[] = {
        {L"晴", nullptr, L"23", L"26", L"18", L"97", L"34", L"80%", L"东南风", L"2"},
        {L"雷阵雨", nullptr, L"15", L"18", L"10", L"97", L"34", L"80%", L"西南风", L"4"},
        {L"轻雾", nullptr, L"23", L"26", L"18", L"33", L"19", L"80%", L"东南风", L"1"},
        {L"阵雨", nullptr, L"19", L"26", L"18", L"33", L"19", L"80%", L"东南风", L"1"},
        {L"晴", nullptr, L"18", L"20", L"16", L"97", L"34", L"80%", L"东南风", L"2"},
        {L"多云", nullptr, L"15", L"18", L"10", L"97", L"34", L"80%", L"西南风", L"4"},
        {L"多云", nullptr, L"20", L"22", L"18", L"177", L"111", L"70%", L"东南风", L"2"},
        {L"多云", L"阴", L"24", L"26", L"18", L"177", L"111", L"80%", L"东南风", L"2"},
        {L"大雪", nullptr, L"-1", L"5", L"-5", L"97", L"34", L"80%", L"东南风", L"2"},
        {L"扬沙", nullptr, L"24", L"16", L"18", L"320", L"爆表", L"80%", L"东南风", L"7"},
    };
    KDayWeather day;
    day.strCurTime = today;
    day.strTime = today;
    if (kind < 0 || kind >= static_cast<int>(std::size(kinds))) {
        day.strTemp = L"20";
        day.strTempHigh = L"23";
        day.strTempLow = L"19";
        day.strWind = L"微风";
        day.strWindLevel = L"1";
        day.airQuality.aqi = L"30";
        day.airQuality.pm25 = L"11";
        day.strSd = L"33%";
        return day;
    }
    const auto& k = kinds[kind];
    day.strDressingIndex = L"较冷";
    day.strWeatherDay = k.day;
    day.strWeatherNight = k.night ? k.night : k.day;
    day.strWeather = k.night ? std::wstring(k.day) + L"转" + k.night : std::wstring(k.day);
    day.strTemp = k.temp;
    day.strTempHigh = k.high;
    day.strTempLow = k.low;
    day.airQuality.aqi = k.aqi;
    day.airQuality.pm25 = k.pm25;
    day.strSd = k.humidity;
    day.strWind = k.wind;
    day.strWindLevel = k.windLevel;
    return day;
}

std::wstring TodayDateText() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return Format(L"%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
}

bool TestWarningOf(int index, TestWarning& warning) {
    // The details keep the backslash and "n" of the stored texts.
    static const TestWarning kWarnings[] = {
        {L"蓝色", L"暴雪", L"未来12小时内\\n降雪量>4mm"},
        {L"黄色", L"沙尘暴", L"未来12小时内\\n能见度<1000米"},
        {L"橙色", L"雷电", L"未来2小时内\\n将有雷电活动"},
        {L"红色", L"台风", L"未来6小时内\\n12~14级大风"},
    };
    if (index < 0 || index >= static_cast<int>(std::size(kWarnings))) return false;
    warning = kWarnings[index];
    return true;
}

}  // namespace rz

#include "weather/severe_warning.h"

namespace {

constexpr const wchar_t* kLevels[] = {L"红色", L"橙色", L"黄色", L"蓝色"};

}  // namespace

const KWeatherSignal* FindMostSevereWarning(const std::vector<KWeatherSignal>& signals) {
    if (signals.empty()) return nullptr;
    for (const wchar_t* level : kLevels) {
        for (const KWeatherSignal& signal : signals) {
            if (signal.strSignalLevel == level) return &signal;
        }
    }
    return &signals.front();
}

bool GetMostSevereWarning(const std::vector<KWeatherSignal>& signals, KWeatherSignal& signal) {
    const KWeatherSignal* found = FindMostSevereWarning(signals);
    if (!found) return false;
    signal = *found;
    return true;
}

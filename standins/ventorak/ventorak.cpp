// The weather query library as a stand-in: every query answers the sample weather of
// data\sample_weather.ini beside the library, read afresh, dated from today. An empty city (the
// caller asks to be located) and the sample city get the sample; any other city gets no answer,
// as does a sample that cannot be read. The city table handed over at Init is not used.
#include "suite/ventorak.h"
#include "common/bundle.h"
#include "common/module_path.h"
#include "common/text.h"
#include "common/win.h"
#include "sample_weather/sample_weather.h"

#include <cstring>
#include <mutex>
#include <new>

namespace {

class SampleWeatherQuery final : public ventorak::IWeatherQueryLibrary {
public:
    void Init(rz::IBundle*) override {}
    void Uninit() override {}
    void Release() override { delete this; }
    void AskCityTableReload(int32_t* reload) override {
        if (reload) *reload = 0;
    }

    int32_t QueryWeather(const wchar_t* city) override {
        sample_weather::SampleWeather sample;
        if (!Load(sample)) return 0;
        const std::wstring asked = city ? city : L"";
        if (!asked.empty() && !rz::EqualsNoCase(asked, sample.data.days.front().strCity)) return 0;
        std::lock_guard<std::mutex> hold(m_lock);
        m_weather = std::move(sample.data);
        return 1;
    }

    int32_t QueryAqiRank() override {
        sample_weather::SampleWeather sample;
        if (!Load(sample) || sample.ranking.best.empty() || sample.ranking.worst.empty()) return 0;
        std::lock_guard<std::mutex> hold(m_lock);
        m_ranking = std::move(sample.ranking);
        return 1;
    }

    void GetWeather(rz::IBundle* answer) override {
        if (!answer) return;
        std::lock_guard<std::mutex> hold(m_lock);
        sample_weather::WriteWeatherBundle(m_weather, *answer);
    }

    void GetAqiRank(rz::IBundle* answer) override {
        if (!answer) return;
        std::lock_guard<std::mutex> hold(m_lock);
        sample_weather::WriteRankingBundle(m_ranking, *answer);
    }

private:
    static bool Load(sample_weather::SampleWeather& sample) {
        return sample_weather::Load(sample_weather::PathBeside(rz::GetCurrentModule()),
                                    rz::time::KTime::GetCurrentTime(), sample);
    }

    std::mutex m_lock;
    KWeatherData m_weather;
    KAqiRankData m_ranking;
};

}  // namespace

extern "C" long __stdcall VentorakQueryInterface(const GUID* /*classId*/, const GUID* interfaceId, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!interfaceId || std::memcmp(interfaceId, &ventorak::kWeatherQueryId, sizeof(GUID)) != 0) return E_NOINTERFACE;
    *object = static_cast<ventorak::IWeatherQueryLibrary*>(new (std::nothrow) SampleWeatherQuery);
    return *object ? S_OK : E_OUTOFMEMORY;
}

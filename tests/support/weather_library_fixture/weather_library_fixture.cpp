// A weather query library that gets stuck: its weather query signals "entered" and then waits
// until the test sets "release", and it answers nothing. Release signals "released". The events
// are named in the process's own namespace, so that tests of other programs are not disturbed.
#include "suite/ventorak.h"

#include "common/win.h"

#include <cstring>
#include <string>

namespace {

HANDLE Event(const wchar_t* name) {
    const std::wstring full =
        std::wstring(L"kgp_weather_fixture_") + name + L"_" + std::to_wstring(::GetCurrentProcessId());
    return ::CreateEventW(nullptr, TRUE, FALSE, full.c_str());
}

class StuckQuery final : public ventorak::IWeatherQueryLibrary {
public:
    void Init(rz::IBundle*) override {}
    void Uninit() override {}
    void Release() override {
        const HANDLE released = Event(L"released");
        ::SetEvent(released);
        ::CloseHandle(released);
        delete this;
    }
    void AskCityTableReload(int32_t* reload) override { *reload = 0; }
    int32_t QueryWeather(const wchar_t*) override {
        const HANDLE entered = Event(L"entered");
        const HANDLE release = Event(L"release");
        ::SetEvent(entered);
        ::WaitForSingleObject(release, INFINITE);
        ::CloseHandle(release);
        ::CloseHandle(entered);
        return 0;
    }
    int32_t QueryAqiRank() override { return 0; }
    void GetWeather(rz::IBundle*) override {}
    void GetAqiRank(rz::IBundle*) override {}
};

}  // namespace

extern "C" long __stdcall FixtureQueryInterface(const GUID*, const GUID* interfaceId, void** object) {
    *object = nullptr;
    if (std::memcmp(interfaceId, &ventorak::kWeatherQueryId, sizeof(GUID)) != 0) return E_NOINTERFACE;
    *object = static_cast<ventorak::IWeatherQueryLibrary*>(new StuckQuery);
    return S_OK;
}

// The suite's weather query library: it locates the user, queries a city's weather and the
// national air-quality ranking, and hands the answers over as bundles in the forms of the weather
// records. "DllQueryInterface" (class id GUID_NULL, interface id, address of the interface) hands
// out the one interface; the caller ends it with Uninit and Release.
#pragma once

#include "common/bundle.h"

#include <guiddef.h>

#include <cstdint>

namespace ventorak {

// {A4770679-1B3F-4DF3-85D6-BC2A0C516F79}
inline constexpr GUID kWeatherQueryId = {0xA4770679, 0x1B3F, 0x4DF3, {0x85, 0xD6, 0xBC, 0x2A, 0x0C, 0x51, 0x6F, 0x79}};

class IWeatherQueryLibrary {
public:
    // "ver" (the city table's version), the city tree and "error" (0 when the table loaded).
    virtual void Init(rz::IBundle* config) = 0;  // 0
    virtual void Uninit() = 0;                   // 1
    virtual void Release() = 0;                  // 2
    // Non-zero in `reload` when the caller should read its city table file again.
    virtual void AskCityTableReload(int32_t* reload) = 0;  // 3
    // An empty city asks the library to locate the user. Non-zero when an answer is ready.
    virtual int32_t QueryWeather(const wchar_t* city) = 0;  // 4
    virtual int32_t QueryAqiRank() = 0;                     // 5
    // The last answers, in the bundle forms of a city's weather and of the ranking.
    virtual void GetWeather(rz::IBundle* answer) = 0;  // 6
    virtual void GetAqiRank(rz::IBundle* answer) = 0;  // 7
};

using QueryInterfaceFunction = long(__stdcall*)(const GUID* classId, const GUID* interfaceId, void** object);

}  // namespace ventorak

// The suite's APM library oswen.dll: named events with a text and a value. Its three-argument
// "DllGetClassObject" hands out a factory, the factory an APM object, and the APM object is
// initialised with the product's facts before it takes events.
#pragma once

#include <guiddef.h>

#include <cstdint>

namespace apm {

// {00000000-0000-0000-C000-000000000046}: the class id that callers pass.
inline constexpr GUID kApmClassId = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {24F0C5FB-EE9B-433A-8293-80846EA712A6}: the factory's interface.
inline constexpr GUID kApmFactoryId = {0x24F0C5FB, 0xEE9B, 0x433A, {0x82, 0x93, 0x80, 0x84, 0x6E, 0xA7, 0x12, 0xA6}};
// What the factory is asked to make.
inline constexpr int kApmObjectKind = 4;

// The product's facts; every text is narrow and stays owned by the caller's object, which lives
// as long as the APM object.
class IAPMProductInfo {
public:
    virtual const char* GetClientName() = 0;
    virtual const char* GetAppKey() = 0;
    virtual const char* GetAppSecret() = 0;
    virtual const char* GetBaseUrl() = 0;
    virtual const char* GetReportPath() = 0;
    virtual const char* GetLogDir() = 0;
    // Two figures that the library interprets; callers pass them unchanged.
    virtual int GetFirstFigure() = 0;
    virtual const char* GetIpcName() = 0;
    virtual const char* GetMutexName() = 0;
    virtual const char* GetCacheDir() = 0;
    virtual int GetSecondFigure() = 0;
    // A registry root (an HKEY value), sign-extended.
    virtual int64_t GetRegistryRoot() = 0;
    virtual const char* GetRegistryKey() = 0;

protected:
    ~IAPMProductInfo() = default;
};

class IApmObject {
public:
    virtual int Reserved0() = 0;
    virtual int Reserved1() = 0;
    virtual int Release() = 0;
    // Non-zero when the event was taken.
    virtual int Report(const char* eventName, float value, const char* text) = 0;
    virtual int Reserved4() = 0;
    // Non-zero when the library is ready to take events.
    virtual int Init(IAPMProductInfo* info) = 0;
};

class IApmFactory {
public:
    virtual int Reserved0() = 0;
    virtual int Reserved1() = 0;
    virtual int Release() = 0;
    // Non-zero with a new object in `object`.
    virtual int CreateObject(int kind, IApmObject** object) = 0;
};

}  // namespace apm

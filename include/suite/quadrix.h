// The remote-configuration library: cloud switches, A/B-test values and raw configuration texts by
// name. "DllGetClassObject" (two-argument form) hands out the library object; its sub-interfaces
// are asked for by name and told apart with a run-time type cast from IBaseInterface.
#pragma once

#include <guiddef.h>
#include <wtypes.h>

namespace quadrix {

// {4F97D208-7BC7-4B03-8083-3242FC240ED8}: the library object's class id.
inline constexpr GUID kLibraryClassId = {0x4F97D208, 0x7BC7, 0x4B03, {0x80, 0x83, 0x32, 0x42, 0xFC, 0x24, 0x0E, 0xD8}};

// The common base of every sub-interface; slot 3 tells whether an operation is supported.
class IBaseInterface {
public:
    virtual void Reserved0() = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual bool IsSupported(const wchar_t* operation) = 0;
    virtual void Reserved4() = 0;
    virtual void Reserved5() = 0;
};

// "config": the product's identity, set attribute by attribute before the first query.
class IConfig : public IBaseInterface {
public:
    virtual void SetUserId(const wchar_t* value) = 0;          // slot 6
    virtual void SetUserKind(const wchar_t* value) = 0;        // slot 7
    virtual void SetAppName(const wchar_t* value) = 0;         // slot 8
    virtual void SetAppId(const wchar_t* value) = 0;           // slot 9
    virtual void SetTryNo(const wchar_t* value) = 0;           // slot 10
    virtual void SetTid1(const wchar_t* value) = 0;            // slot 11
    virtual void SetTid2(const wchar_t* value) = 0;            // slot 12
    virtual void SetTod1(const wchar_t* value) = 0;            // slot 13
    virtual void SetTod2(const wchar_t* value) = 0;            // slot 14
    virtual void SetInstallId(const wchar_t* value) = 0;       // slot 15
    virtual void SetInstallIndexId(const wchar_t* value) = 0;  // slot 16
    virtual void SetClientFlag(const wchar_t* value) = 0;      // slot 17
    virtual void SetCityNumber(const wchar_t* value) = 0;      // slot 18
    // Slot 19, offered when IsSupported("SetRelativeRegPath").
    virtual void SetRelativeRegPath(const wchar_t* value) = 0;
};

// "switch": whether a cloud switch is on.
class ISwitch : public IBaseInterface {
public:
    virtual bool IsOn(const wchar_t* name, bool fallback) = 0;  // slot 6
};

// "abtest": A/B-test values. Out texts are system strings that the caller frees.
class IABTest : public IBaseInterface {
public:
    virtual int GetInt(const wchar_t* name, int fallback) = 0;                           // slot 6
    virtual bool GetText(const wchar_t* name, const wchar_t* fallback, BSTR* text) = 0;  // slot 7
};

// "raw": a raw configuration text by name.
class IRaw : public IBaseInterface {
public:
    virtual bool GetText(const wchar_t* name, BSTR* text) = 0;  // slot 6
};

// "update": whether the configuration was updated since it was last read.
class IUpdate : public IBaseInterface {
public:
    virtual bool IsUpdated() = 0;  // slot 6
};

// The object of "DllGetClassObject".
class ILibraryObject {
public:
    virtual void Reserved0() = 0;
    virtual bool Start() = 0;  // slot 1
    virtual void Stop() = 0;   // slot 2
    virtual void Reserved3() = 0;
    // Slot 4: "config", "switch", "abtest", "raw" or "update"; null for any other name.
    virtual IBaseInterface* GetInterface(const wchar_t* name) = 0;
};

}  // namespace quadrix

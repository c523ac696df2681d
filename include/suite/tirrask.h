// tirrask.dll, the suite's speed-up module, found in the host executable's folder. Two exports:
// "GetInterface" (interface id, address of the interface) answers the speed-up itself, and
// "GetKSpeedUpFloatBgt" () answers the background object of the speed-up window, which watches
// the memory picture and offers a speed-up on its own.
#pragma once

#include <guiddef.h>

#include <cstdint>

namespace tirrask {

inline constexpr wchar_t kLibraryName[] = L"tirrask.dll";
inline constexpr char kGetInterfaceExport[] = "GetInterface";
inline constexpr char kGetFloatBgtExport[] = "GetKSpeedUpFloatBgt";

// {AD3CAB23-10CF-4452-8D78-25FB37E632E1}
inline constexpr GUID kSpeedUpId = {0xAD3CAB23, 0x10CF, 0x4452, {0x8D, 0x78, 0x25, 0xFB, 0x37, 0xE6, 0x32, 0xE1}};

// One speed-up per process; the library owns it. Every interface that "GetInterface" answered is
// given back with Release once its caller is done with it.
class ISpeedUp {
public:
    virtual int32_t Initialise() = 0;  // 0: >= 0 = success
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual void Run() = 0;             // 3: frees what it can, and returns when done
    virtual void Release() = 0;         // 4: the caller is done with the interface
    virtual uint64_t FreedBytes() = 0;  // 5: bytes gained by the last run, 0 before any
};

// The speed-up window's background object; created by the export, ended with its own Release.
class ISpeedUpFloatBgt {
public:
    virtual void Reserved0() = 0;
    virtual void Start() = 0;  // 1: right after creation
    virtual void Stop() = 0;   // 2: before Release
    virtual void Reserved3() = 0;
    virtual void Release() = 0;  // 4: frees the object
    virtual void Refresh() = 0;  // 5: the memory picture changed
};

// Non-negative on success, as HRESULTs are.
using GetInterfaceFunction = long(__stdcall*)(const GUID* interfaceId, void** object);
using GetFloatBgtFunction = ISpeedUpFloatBgt*(__stdcall*)();

}  // namespace tirrask

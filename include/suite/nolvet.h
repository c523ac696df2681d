// The suite's pop-control library, the module's road to its own tips: a pop-control object
// collects a pop's name and its "param" and "config" values and asks for the pop; a second
// interface shows a pop by name. Exports: "DllCreateObject" (interface id, address of the
// object), "GetPopInterface" () and "ReleasePopInterface" (interface).
#pragma once

#include "suite/pellix.h"

#include <guiddef.h>

#include <cstdint>

namespace nolvet {

// {C07C174B-E8C7-408F-A8AA-EE3BE0633D86}
inline constexpr GUID kPopControlId = {0xC07C174B, 0xE8C7, 0x408F, {0xA8, 0xAA, 0xEE, 0x3B, 0xE0, 0x63, 0x3D, 0x86}};

class IPopControl {
public:
    virtual void SetPopName(const wchar_t* name) = 0;                          // 0
    virtual void Reserved1() = 0;                                              // 1
    virtual void SetConfigInt(const wchar_t* name, int32_t value) = 0;         // 2
    virtual void Reserved3() = 0;                                              // 3
    virtual void MergeBag(pellix::IParamBag* bag) = 0;                         // 4: into both
    virtual void SetParamInt(const wchar_t* name, int32_t value) = 0;          // 5
    virtual void SetParamText(const wchar_t* name, const wchar_t* value) = 0;  // 6
    virtual int32_t Ask() = 0;                                                 // 7: 0 = may show
    virtual int32_t AskWithValue(int32_t value) = 0;                           // 8: 0 = may show
    virtual void Reserved9() = 0;
    virtual void Reserved10() = 0;
    virtual void Reserved11() = 0;
    virtual void Reserved12() = 0;
    virtual void Reserved13() = 0;
    virtual void Reset() = 0;                                           // 14: keeps the name
    virtual void Release() = 0;                                         // 15
    virtual int32_t CallWithValues(int32_t first, int32_t second) = 0;  // 16: 0 = success
};

// Shows pops by name for the main menu.
class IPopInterface {
public:
    virtual int32_t ShowPop(const wchar_t* popName) = 0;  // 0: 0 = shown
};

using CreateObjectFunction = long(__stdcall*)(const GUID* interfaceId, void** object);
using GetPopInterfaceFunction = IPopInterface*(__stdcall*)();
using ReleasePopInterfaceFunction = void(__stdcall*)(IPopInterface* popInterface);

}  // namespace nolvet

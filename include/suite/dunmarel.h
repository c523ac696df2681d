// The suite's pop-control library: whether a named pop of a category may show, and its own
// bookkeeping of what showed and closed. "QVDllGetClassObject" (class id, interface id, address)
// hands out the interface.
#pragma once

#include <guiddef.h>

namespace dunmarel {

// {C6C9E578-57EC-4842-B9CF-0C9767200C69}
inline constexpr GUID kClassId = {0xC6C9E578, 0x57EC, 0x4842, {0xB9, 0xCF, 0x0C, 0x97, 0x67, 0x20, 0x0C, 0x69}};
// {C3508B7F-BC38-4130-8D95-3957EF6BCF3F}
inline constexpr GUID kPopControlId = {0xC3508B7F, 0xBC38, 0x4130, {0x8D, 0x95, 0x39, 0x57, 0xEF, 0x6B, 0xCF, 0x3F}};

class IPopControl {
public:
    virtual void Reserved0() = 0;
    virtual void Reserved1() = 0;
    virtual int Uninit() = 0;  // slot 2, after Stop at shut-down
    virtual void Reserved3() = 0;
    virtual int Start() = 0;  // slot 4, when the ball's page is ready
    virtual int Stop() = 0;   // slot 5
    // Slot 6: the permission to show a memory tip; 0 refuses.
    virtual int NotifyMemTip(int category, const wchar_t* popName) = 0;
    virtual int NotifyShow(int category, const wchar_t* popName) = 0;               // slot 7
    virtual int NotifyClose(int reason, int category, const wchar_t* popName) = 0;  // slot 8
    // Slot 9: a pop may show when the answer is non-zero or `value` comes back 1.
    virtual int IsPopCanShow(int category, const wchar_t* popName, int* value) = 0;
};

using GetClassObjectFunction = long(__stdcall*)(const GUID* classId, const GUID* interfaceId, void** out);

}  // namespace dunmarel

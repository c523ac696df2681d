// The class object that a suite library hands out through its export "DllGetClassObject" in the
// two-argument form: (class id, address of the object). Each library's own interface derives
// from it and goes on after slot 3.
#pragma once

#include <guiddef.h>

namespace suite {

class IClassObject {
public:
    virtual void Reserved0() = 0;
    virtual void Reserved1() = 0;
    // Takes the caller's input (a configuration object, say); non-zero when the library is ready.
    virtual int Initialize(void* input) = 0;
    virtual void Release() = 0;
};

// The export's type. The Windows headers declare "DllGetClassObject" with three arguments, so an
// exporting library gives its function another name and exports it under this one in its .def.
using GetClassObjectFunction = long(__stdcall*)(const GUID* classId, void** object);

// {791AA04A-58F4-4B3B-87CC-BD13883C2E1E}: the class id that KClassObjectLoader asks for.
inline constexpr GUID kClassObjectId = {0x791AA04A, 0x58F4, 0x4B3B, {0x87, 0xCC, 0xBD, 0x13, 0x88, 0x3C, 0x2E, 0x1E}};

}  // namespace suite

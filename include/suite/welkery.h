// The suite's skin-manager library "Welkery.dll" as the module uses it: the display scale, the
// supported scales and the scaling of a length for DPI-aware controls. Its "DllGetClassObject"
// (two-argument form, suite/class_object.h) is asked for the three ids in this order, each into a
// slot of its own; the object of the last one is the scale interface.
#pragma once

#include "suite/class_object.h"

namespace suite {

// {6C1B2A40-2F0E-4D57-9A31-5E0B7D114260}, {...41}, {...42}
inline constexpr GUID kSkinScaleIds[3] = {
    {0x6c1b2a40, 0x2f0e, 0x4d57, {0x9a, 0x31, 0x5e, 0x0b, 0x7d, 0x11, 0x42, 0x60}},
    {0x6c1b2a41, 0x2f0e, 0x4d57, {0x9a, 0x31, 0x5e, 0x0b, 0x7d, 0x11, 0x42, 0x60}},
    {0x6c1b2a42, 0x2f0e, 0x4d57, {0x9a, 0x31, 0x5e, 0x0b, 0x7d, 0x11, 0x42, 0x60}},
};

class ISkinScale : public IClassObject {
public:
    // 1.0 for 100 %.
    virtual float GetScale() = 0;
    // The supported scales as numbers separated by "|"; answers the characters written.
    virtual int GetScaleList(wchar_t* buffer, int capacity) = 0;
    virtual int ScaleLength(int length) = 0;
};

}  // namespace suite

// The bundle-in, bundle-out query that the tray host and the module's own windows send to the
// module's process-wide managers. The operation is named by the text under "#func#" of `in`.
#pragma once

#include "common/bundle.h"

#include <guiddef.h>

namespace suite {

class INavigate {
public:
    // {C99A5AAE-4BB9-4D04-A1BF-E4AFAFFCA918}
    static constexpr GUID kId = {0xC99A5AAE, 0x4BB9, 0x4D04, {0xA1, 0xBF, 0xE4, 0xAF, 0xAF, 0xFC, 0xA9, 0x18}};
    // `callback` is reserved. -1 when `in` or `out` is null.
    virtual int Navigate(rz::IBundle* in, rz::IBundle* out, void* callback) = 0;
};

}  // namespace suite

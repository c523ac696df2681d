#include "common/common_controls.h"

#include "common/lazy_library.h"

#include <commctrl.h>

namespace rz {

bool InitCommonControlClasses() {
    static const bool registered = [] {
        using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto init = SystemLibraryProcAs<InitFn>(L"comctl32.dll", "InitCommonControlsEx");
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
        return init && init(&classes) != FALSE;
    }();
    return registered;
}

}  // namespace rz

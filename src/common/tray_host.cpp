#include "common/tray_host.h"

#include "common/handle.h"
#include "common/win.h"

namespace rz {

bool IsTrayProcessAlive() {
    const UniqueHandle event(::OpenEventW(EVENT_ALL_ACCESS, FALSE, L"ombrel{8ABB6B8B-C08D-4cb4-B289-4626AD20F5C9}"));
    return event && ::WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0;
}

}  // namespace rz

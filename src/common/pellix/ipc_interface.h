// The messaging library's process-wide server: how the module serves its objects and listens to
// events. Asked for once; null when the library is missing, and callers then register nothing.
#pragma once

#include "suite/pellix.h"

[[nodiscard]] pellix::IServer* GetIpcInterface();

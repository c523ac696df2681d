// The native by which a page fits its text to the face that the UI library draws with: true while
// that face is YaHei. The tail tips, the skin centre and the speed-up result tip give it to their
// pages, under the names those pages call.
#pragma once

#include "scripthost/xr_engine_api.h"

SQInteger NativeIsYaHeiFace(HSQUIRRELVM vm);

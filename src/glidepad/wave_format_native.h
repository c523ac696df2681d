// The page native behind the ball's wave: the path text of one wave step, which the page would
// otherwise format with "S%f %f %f %f" many times a frame.
#pragma once

#include "scripthost/xr_engine_api.h"

namespace rz {

// CppFastWaveFormat(format, x1, y1, x2, y2): the format is not read; pushes FastWaveFormat of
// the four numbers and answers 1.
SQInteger CppFastWaveFormat(HSQUIRRELVM vm);

}  // namespace rz

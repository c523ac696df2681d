// The native that the speed-up result tip's page registers to learn the skin the ball wears.
#pragma once

#include "scripthost/xr_engine_api.h"

namespace rz {

// CppGetSkinName(): pushes the skin manager's current skin name (its id) and answers 1.
SQInteger CppGetSkinName(HSQUIRRELVM vm);

}  // namespace rz

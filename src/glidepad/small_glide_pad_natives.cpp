#include "glidepad/small_glide_pad.h"

void KSmallGlidePad::RegisterScriptFunctions(HSQUIRRELVM vm) { rz::KXrWin::RegisterScriptFunctions(vm); }

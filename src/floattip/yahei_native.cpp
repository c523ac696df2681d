/*
 * Answers a script's question about the UI font face; returning 1 tells the Squirrel VM that one
 * value was pushed.
 */
#include "floattip/yahei_native.h"

#include "lmui/lm_font_pool.h"

SQInteger NativeIsYaHeiFace(HSQUIRRELVM vm) {
    rz::xr::PushBool(vm, LmFontPool::Instance().IsYaHeiFace() != FALSE);
    return 1;
}

#include "glidepad/wave_format_native.h"

#include "glidepad/ball_functions.h"

namespace rz {

SQInteger CppFastWaveFormat(HSQUIRRELVM vm) {
    const std::wstring text =
        FastWaveFormat(xr::ArgFloat(vm, 3), xr::ArgFloat(vm, 4), xr::ArgFloat(vm, 5), xr::ArgFloat(vm, 6));
    xr::PushString(vm, text.c_str(), -1);
    return 1;
}

}  // namespace rz

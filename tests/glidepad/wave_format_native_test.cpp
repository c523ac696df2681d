#include "glidepad/wave_format_native.h"

#include <gtest/gtest.h>

#include <string>

using namespace rz;

namespace {

const KXrEngineApi& Api() { return KXrEngineApi::Instance(); }

}  // namespace

// The native as the page calls it: the root table, the format text, then four numbers, integers
// among them.
TEST(WaveFormatNative, PushesTheStepTextOfItsFourNumbers) {
    ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
    HSQUIRRELVM vm = Api().sq_open(1024);
    ASSERT_NE(vm, nullptr);
    xr::PushRootTable(vm);
    xr::PushString(vm, L"S%f %f %f %f");
    xr::PushFloat(vm, 1.5f);
    xr::PushFloat(vm, 22.25f);
    xr::PushInteger(vm, 3);
    xr::PushFloat(vm, 40.0f);
    EXPECT_EQ(CppFastWaveFormat(vm), 1);
    EXPECT_EQ(xr::GetTop(vm), 7);
    EXPECT_EQ(xr::ArgString(vm, 7), L"S1.5 22.2 3.0 40.0 ");
    Api().sq_close(vm);
}

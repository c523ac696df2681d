// The ball's show setting file belongs to the suite's folder; without one nothing is read or
// written in the folder the process happens to run in.
#include "common/ball_commands.h"
#include "common/module_path.h"
#include "common/settings_store.h"
#include "common/tip_settings.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

TEST(BallSettingFile, IsNoneWithoutTheSuitesFolder) {
    rz::test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", L""));
    for (const wchar_t* name : {L"operation_ombrel_glidepad_show", L"operation_ombrel_glidepad_closetemporarily",
                                L"operation_use_speedup_ball"}) {
        registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, name);
    }
    wchar_t current[MAX_PATH] = {};
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, current), 0u);
    const std::wstring stray = std::wstring(current) + L"\\data\\glidepadsetting.ini";
    const bool strayBefore = rz::FileExists(stray);

    EXPECT_EQ(rz::BallSettingFilePath(), L"");
    rz::WriteBallShowSetting(0);
    EXPECT_EQ(rz::IsBallShowSetting(), 1) << "the default, not a file of the current folder";
    EXPECT_EQ(rz::FileExists(stray), strayBefore);
}

/*
 * Checks when the guide tip may be shown, how a mistyped setting is read, and what a start-up pop
 * writes to the record file. The registry tests each use a RegistryScratch and put their values
 * under the one configuration key, where the functions under test look for them. The last test
 * loads the recording library and searches the file it writes.
 */
#include "glidepad/k_function.h"
#include "common/text.h"
#include "glidepad/k_no_interrupt.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::RegistryScratch;

namespace {

constexpr wchar_t kCfgKey[] = L"SOFTWARE\\Halvora\\Antivirus\\cfg";

}  // namespace

// A missing value counts as on, so with only the spread value present, at 0, the tip is still
// refused. The scratch is made anew for each case so that no value carries over.
TEST(KFunction, GuideTipNeedsBothNotificationKinds) {
    const struct {
        const char* what;
        int function;  // -1: no value
        int spread;
        bool shows;
    } cases[] = {
        {"no values", -1, -1, true},   {"both on", 1, 1, true},     {"any non-zero", 7, 2, true},
        {"function off", 0, 1, false}, {"spread off", 1, 0, false}, {"spread off alone", -1, 0, false},
    };
    for (const auto& c : cases) {
        RegistryScratch registry;
        ASSERT_TRUE(registry.CreateKey(HKEY_LOCAL_MACHINE, kCfgKey));
        if (c.function >= 0)
            registry.SetDword(HKEY_LOCAL_MACHINE, kCfgKey, L"receive_function_notification", c.function);
        if (c.spread >= 0) registry.SetDword(HKEY_LOCAL_MACHINE, kCfgKey, L"receive_spread_notification", c.spread);
        EXPECT_EQ(KFunction::IsGuideTipCanShow(), c.shows) << c.what;
    }
}

// Manual mode is reset before automatic mode is set, so each refusal can come only from the mode
// just switched on.
TEST(KFunction, GuideTipWaitsWhileNoInterruptModeIsOn) {
    RegistryScratch registry;
    ASSERT_TRUE(registry.CreateKey(HKEY_LOCAL_MACHINE, kCfgKey));
    std::unique_ptr<INoInterrupt> mode;
    CreateNoInterrupt(mode);
    ASSERT_TRUE(mode);
    ASSERT_EQ(mode->SetManual(), 1);
    EXPECT_FALSE(KFunction::IsGuideTipCanShow()) << "manual";
    ASSERT_EQ(mode->ResetManual(), 1);
    ASSERT_EQ(mode->SetAuto(), 1);
    EXPECT_FALSE(KFunction::IsGuideTipCanShow()) << "automatic";
    ASSERT_EQ(mode->ResetAuto(), 1);
    EXPECT_TRUE(KFunction::IsGuideTipCanShow()) << "off again";
}

TEST(KFunction, StringValuesReadAsTheDefault) {
    RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kCfgKey, L"receive_spread_notification", L"0"));
    // The text "0" is not taken as the number 0; the default of 1 is returned.
    EXPECT_EQ(ReadAntivirusCfgInt(L"receive_spread_notification"), 1);
}

TEST(KFunction, RecordsTheStartupPopWithTheLow32BitsOfTheTime) {
    ASSERT_FALSE(test::SuiteFolder().empty());
    ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    // Varies with the tick count, so a line left in the file by an earlier run is unlikely to
    // satisfy the search.
    const int showType = static_cast<int>(::GetTickCount64() % 100000) + 10;
    // The time passed is 2^32 + 1700000000, so cutting it to 32 bits leaves exactly 1700000000.
    KFunction::ReportStartupPopShow(showType, (int64_t(1) << 32) + 1700000000);
    EXPECT_NE(test::ReadFileBytes(telvo::RecordFilePath())
                  .find("velm_startuppop_show show_time=1700000000&show_type=" + std::to_string(showType)),
              std::string::npos);
}

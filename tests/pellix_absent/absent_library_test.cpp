// Without the suite's libraries every client operation fails quietly; the driver-management product's copy is
// found in that product's folder.
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/product_paths.h"
#include "common/telvo/k_report_task.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/telvo/k_telvo_report_client.h"
#include "support/registry_scratch.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

TEST(AbsentLibrary, EveryOperationFailsQuietlyUntilTheDriverProductsCopyIsFound) {
    rz::test::RegistryScratch registry;
    // An empty "ProgramPath" names no folder: the library is not looked for at the drive's root.
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\antivirus", L"ProgramPath", L""));
    EXPECT_EQ(GetSuiteProgramPath(), L"");
    EXPECT_EQ(GetDriverProductAppPath(), L"");

    KPellixIpcCall call(L"KSmallGlidePad");
    EXPECT_FALSE(call.SetInt(L"lock", 0));
    EXPECT_FALSE(call.SetString(L"source", L"test"));
    EXPECT_EQ(call.Call(L"GetHideLockStatus"), -1);
    EXPECT_EQ(call.GetInt(L"result"), 0);
    EXPECT_EQ(call.Fire(L"PosChange"), -1);
    EXPECT_EQ(CreatePellixParamBag(), nullptr);
    EXPECT_EQ(KPellixLibrary(rz::kProductSuite).DllQueryInterface(), nullptr);

    ASSERT_TRUE(
        registry.SetString(HKEY_LOCAL_MACHINE, L"software\\Hostrane\\Tractwise", L"AppPath", rz::test::SuiteFolder()));
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\antivirus", L"ProgramPath",
                                   rz::test::TestProgramFolder()));
    EXPECT_EQ(KPellixLibrary(rz::kProductSuite).DllQueryInterface(), nullptr);
    EXPECT_NE(KPellixLibrary(rz::kProductDriverManager).DllQueryInterface(), nullptr);
}

// The server is asked for once: it stays absent for the process when the library was missing then.
TEST(AbsentLibrary, NoServerWithoutTheLibrary) {
    if (::GetModuleHandleW(L"pellix.dll")) GTEST_SKIP() << "the library was loaded by an earlier test";
    EXPECT_EQ(GetIpcInterface(), nullptr);
}

TEST(AbsentLibrary, UsageRecordsAreDroppedQuietlyWithoutTheReportLibrary) {
    KTelvoNoQarnFileWrap typed;
    EXPECT_EQ(typed.Interface(), nullptr);
    EXPECT_EQ(typed.SetTable(L"tbl:1 a:int"), 0);
    KTelvoReportClient text;
    EXPECT_EQ(text.SetTable(L"tbl"), 0);
    EXPECT_EQ(text.SetDataFormat(L"a=%d", 1), 0);
    EXPECT_EQ(text.Write(), 0);
    KPopTelvoReportDirect::PostReport(L"k=v", L"tbl", KPopTelvoReportDirect::Instance());
    KPopTelvoReportDirect::Instance().Drain();
}

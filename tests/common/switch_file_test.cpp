/*
 * Checks how switches are decided for a machine and how they are read from a data file.
 * DecideSwitch is tested directly with hand-made records and a given random number, so its results
 * are fixed. The fixture writes bytes to a temporary file, reads them with a new KSwitchFile and
 * asks for one value, which covers the file mark, the XML and the lookup together. The last tests
 * use the data file of the suite and the machine values in the registry. A switch that is absent,
 * refused or unreadable counts as 0.
 */
#include "common/switch_file.h"
#include "common/module_path.h"
#include "common/text.h"
#include "common/time/time.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace rz;

namespace {

SwitchMachine Machine() {
    SwitchMachine machine;
    machine.channel = 7;
    // The third field is empty on purpose: it stands for something the machine does not know,
    // which one of the identity cases needs.
    machine.identity = {L"101", L"A5", L"", L"300", L"4"};
    machine.installDays = 30;
    return machine;
}

SwitchRecord OnForChannel7() {
    SwitchRecord record;
    record.name = L"s";
    // The blank before the 7 shows that entries are still recognised with spaces around them.
    record.on = L"3, 7,9";
    return record;
}

TEST(SwitchFile, DecidesEachSwitchForTheMachine) {
    // Hands back a changed copy of the basic record, which is on for this machine, so a 0 in the
    // table comes from the one change made.
    const auto with = [](auto change) {
        SwitchRecord record = OnForChannel7();
        change(record);
        return record;
    };
    // A pair of lower and upper bounds, in which an empty field sets no bound. The machine's first
    // field, 101, lies between 100 and 200 but below 102.
    const SwitchIdentityRange iidAround101 = {{L"100", L"", L"", L"", L""}, {L"200", L"", L"", L"", L""}};
    const SwitchIdentityRange iidAbove101 = {{L"102", L"", L"", L"", L""}, {L"200", L"", L"", L"", L""}};
    const struct {
        const char* what;
        SwitchRecord record;
        int random;
        int value;
    } cases[] = {
        {"channel listed, nothing else given", OnForChannel7(), 5, 1},
        {"channel not listed", with([](auto& r) { r.on = L"3,9"; }), 5, 0},
        {"empty list", with([](auto& r) { r.on = L""; }), 5, 0},
        {"list led by -1", with([](auto& r) { r.on = L"-1,7"; }), 5, 0},
        {"percent 0", with([](auto& r) { r.percent = 0; }), 5, 0},
        {"sampled in: 45 % 100 + 1 <= 50", with([](auto& r) { r.percent = 50; }), 45, 1},
        {"sampled out: 150 % 100 + 1 > 50", with([](auto& r) { r.percent = 50; }), 150, 0},
        {"young enough", with([](auto& r) { r.maxDays = 30; }), 5, 1},
        {"too old", with([](auto& r) { r.maxDays = 29; }), 5, 0},
        {"too young", with([](auto& r) { r.minDays = 31; }), 5, 0},
        {"identity names a field the machine lacks", with([](auto& r) {
             // A filled field has to match, so "x" fails against the machine's empty third field
             // even though the first two agree.
             r.productIds.push_back({L"101", L"a5", L"x", L"", L""});
         }),
         5, 0},
        {"identity matches ignoring case; empty fields match anything", with([](auto& r) {
             r.productIds.push_back({L"101", L"a5", L"", L"", L""});
         }),
         5, 1},
        {"identity differs", with([](auto& r) {
             r.productIds.push_back({L"102", L"", L"", L"", L""});
         }),
         5, 0},
        {"second identity matches", with([](auto& r) {
             // Identities are alternatives: the first one fails on 102, the second one matches on
             // its only filled field.
             r.productIds.push_back({L"102", L"", L"", L"", L""});
             r.productIds.push_back({L"", L"", L"", L"300", L""});
         }),
         5, 1},
        {"in range", with([&](auto& r) { r.productRanges.push_back(iidAround101); }), 5, 1},
        {"out of range", with([&](auto& r) { r.productRanges.push_back(iidAbove101); }), 5, 0},
        {"identity differs but in range", with([&](auto& r) {
             // Identity list and range list are alternatives too; one match in either is enough.
             r.productIds.push_back({L"102", L"", L"", L"", L""});
             r.productRanges.push_back(iidAround101);
         }),
         5, 1},
    };
    // With percent 50, the number 45 gives 46 and is in, 150 gives 51 and is out. The install age
    // of 30 days passes a maximum of 30, so that limit is inclusive.
    for (const auto& c : cases) EXPECT_EQ(DecideSwitch(c.record, Machine(), c.random), c.value) << c.what;
}

class SwitchFileReading : public ::testing::Test {
protected:
    void TearDown() override { ::DeleteFileW(m_path.c_str()); }
    int ValueAfterReading(const std::string& bytes, const wchar_t* group, const wchar_t* name) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before ReadFile opens it. Binary mode keeps the bytes exactly as given.
        std::ofstream(std::filesystem::path(m_path), std::ios::binary) << bytes;
        // A new object per call, so no value can remain from a file read earlier.
        KSwitchFile file;
        file.ReadFile(m_path, Machine());
        return file.GetValue(group, name);
    }
    std::wstring m_path = std::filesystem::temp_directory_path().wstring() + L"\\kswitch_test.dat";
};

TEST_F(SwitchFileReading, FindsGroupsExactlyAndSwitchesIgnoringCase) {
    // The four characters ".tmp" before the XML are the mark a file needs to be accepted. The age
    // limits of 10 to 20 days exclude a machine of 30 days, and the range 100 to 101 includes its
    // 101, with the empty bounds ignored.
    const std::string file = R"(.tmp<?xml version="1.0" encoding="utf-8"?>
<root>
  <group name="news">
    <switch id="3" name="newspop_popcenter" on="7"/>
    <switch name="minisite_popcenter" on="7" percent="0"/>
    <switch name="aged" on="7"><intalldays min="10" max="20"/></switch>
    <switch name="ranged" on="7"><productid_range iidmin="100" iidmax="101" tod2min="" tod2max=""/></switch>
  </group>
  <group name=""><switch name="nameless" on="7"/></group>
</root>)";
    // Group names compare with case, switch names without. A group with an empty name cannot be
    // asked for, even though its switch would be on.
    const struct {
        const wchar_t* group;
        const wchar_t* name;
        int value;
    } cases[] = {
        {L"news", L"newspop_popcenter", 1},
        {L"news", L"NewsPop_PopCenter", 1},
        {L"News", L"newspop_popcenter", 0},
        {L"news", L"minisite_popcenter", 0},
        {L"news", L"aged", 0},
        {L"news", L"ranged", 1},
        {L"news", L"missing", 0},
        {L"", L"nameless", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ValueAfterReading(file, c.group, c.name), c.value) << c.group << c.name;
}

TEST_F(SwitchFileReading, LeavesEverySwitchOffForABadFile) {
    const std::string body = R"(<root><group name="g"><switch name="s" on="7"/></group></root>)";
    // The same body with the mark gives 1, so the zeros below come from the damage and not from
    // the switch.
    ASSERT_EQ(ValueAfterReading(".tmp" + body, L"g", L"s"), 1);
    EXPECT_EQ(ValueAfterReading(body, L"g", L"s"), 0) << "no mark";
    EXPECT_EQ(ValueAfterReading("", L"g", L"s"), 0) << "empty";
    EXPECT_EQ(ValueAfterReading(".tmp<root><group name=\"g\"><switch", L"g", L"s"), 0) << "cut short";
    std::string nested;
    // Builds 300 nested elements. The XML is well formed and the switch stands before the nest, so
    // a 0 means that the whole file was refused and not just its deep part.
    for (int i = 0; i < 300; ++i) nested = "<a>" + nested + "</a>";
    EXPECT_EQ(ValueAfterReading(
                  ".tmp<root><group name=\"g\"><switch name=\"s\" on=\"7\"/>" + nested + "</group></root>", L"g", L"s"),
              0)
        << "nested deeper than any data file";
    ::DeleteFileW(m_path.c_str());
    // Reading a path without a file and not reading at all both have to end with the switch off.
    KSwitchFile missing;
    missing.ReadFile(m_path, Machine());
    EXPECT_EQ(missing.GetValue(L"g", L"s"), 0);
    KSwitchFile unread;
    EXPECT_EQ(unread.GetValue(L"g", L"s"), 0);
}

TEST(SwitchFile, ShipsTheGameModeMenuSwitch) {
    const std::wstring suite = GetModuleDir(nullptr) + L"..\\suite\\";
    KSwitchFile file;
    // Uses the real machine values together with the suite's data file, found relative to the test
    // module, so the switch has to be on for the machine that runs the test.
    file.ReadFile(suite + L"data\\kswitch.dat", ReadSwitchMachine(suite));
    EXPECT_EQ(file.GetValue(L"open_glidepad_menu", L"game_mode"), 1);
}

TEST(SwitchFile, ReadsTheMachineIdentityAndInstallAge) {
    test::RegistryScratch registry;
    const std::wstring setup = L"software\\halvora\\antivirus\\Setup";
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, setup, L"iid", L"555"));
    // Stored as an expandable string; the check at the end requires the text back with its percent
    // signs, unexpanded.
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, setup, L"tod2", L"%x%", REG_EXPAND_SZ));
    // Three days and one more minute, 259260 seconds. The age counts whole days, so the minute
    // keeps the result at 3 without sitting right on the boundary.
    const time::KTime threeDaysAgo(time::KTime::GetCurrentTime().GetTime() - 3 * 86400 - 60);
    // The install time is written as local time, in the text form that KTime reads.
    const SYSTEMTIME local = threeDaysAgo.GetLocalTime();
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, L"software\\halvora\\TAMCommon", L"InstallTime",
                                   Format(L"%04d-%02d-%02d %02d:%02d:%02d", local.wYear, local.wMonth, local.wDay,
                                          local.wHour, local.wMinute, local.wSecond)));
    const SwitchMachine machine = ReadSwitchMachine(GetModuleDir(nullptr));
    EXPECT_EQ(machine.installDays, 3);
    // Field 0 comes from "iid" and field 4 from "tod2"; field 1, for which nothing is written
    // here, is expected empty.
    EXPECT_EQ(machine.identity[0], L"555");
    EXPECT_EQ(machine.identity[1], L"");
    EXPECT_EQ(machine.identity[4], L"%x%");
}

}  // namespace

// The usage-report client with the telvo.dll of the suite folder: records reach the record file.
#include "common/handle.h"
#include "common/telvo/k_report_task.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/telvo/k_telvo_report_client.h"
#include "common/telvo/machine_report_ids.h"
#include "common/telvo/telvo_library.h"
#include "common/text.h"
#include "support/registry_scratch.h"
#include "support/suite_folder.h"
#include "telvo/description.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string RecordFile() {
    rz::UniqueFile file(::CreateFileW(telvo::RecordFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return {};
    std::string text(::GetFileSize(file.get(), nullptr), '\0');
    DWORD read = 0;
    ::ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    text.resize(read);
    return text;
}

}  // namespace

TEST(TelvoDescription, FollowsTheGrammar) {
    const auto table = telvo::ParseDescription(L"velm_task_step:6553  taskid:string   step:byte errcode:byte os:short");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->name, L"velm_task_step");
    EXPECT_EQ(table->number, L"6553");
    ASSERT_EQ(table->columns.size(), 4u);
    EXPECT_EQ(table->columns[3].name, L"os");
    EXPECT_EQ(table->columns[3].type, telvo::ColumnType::Short);
    for (const wchar_t* bad : {L"", L"   ", L"table", L"table:12a x:int", L"t:1 x:long", L"t:1 x:int x:byte",
                               L"t:1 :int", L"t:1 x:", L":1 x:int"})
        EXPECT_FALSE(telvo::ParseDescription(bad)) << rz::WideToUtf8(bad);
}

TEST(TelvoLibrary, IsLookedForByFullPathOnlyInTheOrderOfTheHost) {
    TelvoFolders folders{L"C:\\host\\", L"C:\\suite\\", L"C:\\earlier\\", L"C:\\driver\\", 0};
    using Paths = std::vector<std::wstring>;
    EXPECT_EQ(TelvoCandidates(TelvoKind::Suite, folders),
              (Paths{L"C:\\host\\operation\\cas\\telvo.dll", L"C:\\host\\telvo.dll",
                     L"C:\\suite\\operation\\cas\\telvo.dll"}));
    folders.hostProductId = 2;
    EXPECT_EQ(TelvoCandidates(TelvoKind::Suite, folders),
              (Paths{L"C:\\host\\halvo\\telvo.dll", L"C:\\host\\telvo.dll", L"C:\\suite\\halvo\\telvo.dll"}));
    EXPECT_EQ(TelvoCandidates(TelvoKind::EarlierSecurityProduct, folders),
              (Paths{L"C:\\host\\telvo.dll", L"C:\\earlier\\telvo.dll"}));
    EXPECT_EQ(TelvoCandidates(TelvoKind::DriverProduct, folders),
              (Paths{L"C:\\host\\halvo\\telvo.dll", L"C:\\driver\\halvo\\telvo.dll"}));
    EXPECT_EQ(TelvoCandidates(TelvoKind::OwnFolder, folders), (Paths{L"C:\\host\\telvo\\telvo.dll"}));
    EXPECT_TRUE(TelvoCandidates(TelvoKind::Suite, TelvoFolders{}).empty()) << "no relative names";
}

TEST(MachineReportIds, KeepsOnlyWellFormedValues) {
    const struct {
        const wchar_t* uid;
        bool hex;
    } uids[] = {{L"0123456789abcdefABCDEF0123456789", true},
                {L"0123456789abcdefABCDEF012345678", false},
                {L"0123456789abcdefABCDEF012345678g", false},
                {L"", false}};
    for (const auto& c : uids) EXPECT_EQ(IsHexUid(c.uid), c.hex) << rz::WideToUtf8(c.uid);

    const std::wstring key =
        L"CLSID\\{9B7A98EC-7EF9-468c-ACC8-37C793DBD7E0}\\Implemented Categories\\"
        L"{9B4EEDF7-FC98-4fa0-8440-9D1BC57B5F2F}";
    MachineReportIds ids;
    ids.desc = L"before";
    rz::test::RegistryScratch registry;
    EXPECT_FALSE(ReadMachineReportIds(ids));
    ASSERT_TRUE(registry.SetString(HKEY_CLASSES_ROOT, key, L"uid", L"0123456789abcdef0123456789ABCDE"));
    ASSERT_TRUE(registry.SetDword(HKEY_CLASSES_ROOT, key, L"time", 1700000000));
    ASSERT_TRUE(registry.SetString(HKEY_CLASSES_ROOT, key, L"user_type", L"3"));
    ids.uid = L"stale";
    ASSERT_TRUE(ReadMachineReportIds(ids));
    EXPECT_EQ(ids.uid, L"") << "31 characters are no uid";
    EXPECT_EQ(ids.time, 1700000000);
    EXPECT_EQ(ids.userType, 0u) << "a text is no DWORD";
    EXPECT_EQ(ids.desc, L"before");
    std::wstring upper = L"abcDEF09";
    StrUpper(upper);
    EXPECT_EQ(upper, L"ABCDEF09");
}

TEST(TelvoRecords, TypedTextAndQueuedRecordsReachTheRecordFile) {
    ASSERT_TRUE(::LoadLibraryW((rz::test::SuiteFolder() + L"telvo.dll").c_str()));
    {
        KTelvoNoQarnFileWrap typed;
        ASSERT_TRUE(typed.Interface());
        EXPECT_EQ(typed.SetTable(L""), 0);
        EXPECT_EQ(typed.SetTable(L"tbl_typed:77  name:string step:byte flag:bit"), 1);
        EXPECT_EQ(typed.Interface()->AddString(L"name", L"a&b\nc"), 1);
        EXPECT_EQ(typed.Interface()->AddInt(L"step", 3), 1);
        EXPECT_EQ(typed.Interface()->AddInt(L"name", 3), 0) << "a text column takes no integer";
        EXPECT_EQ(typed.Interface()->AddInt(L"missing", 3), 0);
        EXPECT_EQ(typed.Interface()->Write(0), 1);
    }
    {
        KTelvoReportClient text;
        EXPECT_EQ(text.SetTable(L"tbl_text"), 1);
        EXPECT_EQ(text.SetDataFormat(L"from=%d&ver=%s", 1, L"0.3"), 1);
        EXPECT_EQ(text.AddString(L"cmd", L"x y"), 1);
        EXPECT_EQ(text.Write(), 1);
    }
    KPopTelvoReportDirect::PostReport(L"k=v", L"tbl_queued", KPopTelvoReportDirect::Instance());
    KPopTelvoReportDirect::Instance().Drain();

    const std::string records = RecordFile();
    for (const char* line :
         {" tbl_typed:77 name=a%26b%0Ac&step=3&flag=\n", " tbl_text from=1&ver=0.3&cmd=x y\n", " tbl_queued k=v\n"})
        EXPECT_NE(records.find(line), std::string::npos) << line << "\n" << records;
}

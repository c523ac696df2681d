// The values texts of text records: outside text cannot add pairs, and the module encodes values
// as the library does.
#include "common/telvo/report_values.h"
#include "common/telvo/k_report_task.h"
#include "common/telvo/k_telvo_report_client.h"
#include "common/text.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

TEST(ReportValues, OutsideTextStaysOneValue) {
    const struct {
        const wchar_t* text;
        const wchar_t* values;
    } cases[] = {
        {L"plain text", L"k=plain text"},
        {L"a&b=c", L"k=a%26b%3Dc"},
        {L"100%", L"k=100%25"},
        {L"line\r\nbreak", L"k=line%0D%0Abreak"},
        {L"", L"k="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KReportValues().Add(L"k", c.text).Text(), c.values) << rz::WideToUtf8(c.text);
        EXPECT_EQ(EncodeReportValue(c.text), telvo::EncodeValue(c.text)) << "the library's own encoding";
    }
    EXPECT_EQ(KReportValues().Add(L"from", 1).Add(L"ver", L"0.3").Add(L"errcode", -16).Text(),
              L"from=1&ver=0.3&errcode=-16");
}

TEST(ReportValues, TextAndQueuedRecordsCarryThemWhole) {
    ASSERT_TRUE(::LoadLibraryW((rz::test::SuiteFolder() + L"telvo.dll").c_str()));
    const std::wstring marker = std::to_wstring(::GetTickCount64());
    {
        KTelvoReportClient text;
        EXPECT_EQ(text.SetTable(L"tbl_values"), 1);
        EXPECT_EQ(text.SetData(KReportValues().Add(L"id", marker).Add(L"path", L"C:\\a&b=c")), 1);
        EXPECT_EQ(text.Write(), 1);
    }
    KPopTelvoReportDirect::PostReport(KReportValues().Add(L"id", marker).Add(L"title", L"x&y"), L"tbl_values_queued",
                                      KPopTelvoReportDirect::Instance());
    KPopTelvoReportDirect::Instance().Drain();

    const std::string records = rz::test::ReadFileBytes(telvo::RecordFilePath());
    const std::string id = rz::WideToUtf8(marker);
    for (const std::string& line :
         {" tbl_values id=" + id + "&path=C:\\a%26b%3Dc\n", " tbl_values_queued id=" + id + "&title=x%26y\n"})
        EXPECT_NE(records.find(line), std::string::npos) << line;
}

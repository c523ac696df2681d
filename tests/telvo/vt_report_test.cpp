// The pop channel's report queue with the suite's report library: each pushed item's rows and
// request records reach the record file once.
#include "common/pop/k_vt_report_queue.h"
#include "common/text.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

VtReportItem Item(const std::wstring& contentId, uint8_t flag, const wchar_t* position) {
    VtReportItem item;
    item.sence = L"2";
    item.ruleid = L"82";
    item.contentid = contentId;
    item.clicked = flag;
    item.clickpos = position;
    return item;
}

}  // namespace

TEST(VtReports, EachItemWritesItsRowsAndRequestRecordsOnce) {
    ASSERT_TRUE(::LoadLibraryW((rz::test::SuiteFolder() + L"telvo.dll").c_str()));
    const std::wstring shown = std::to_wstring(::GetTickCount64() % 100000000 + 1);
    const std::wstring notShown = shown + L"1";
    const std::wstring clicked = shown + L"2";
    {
        KVtReportQueue queue;
        ASSERT_TRUE(queue.Start());
        queue.PushJob(Item(shown, 1, L""));
        queue.PushJob(Item(notShown, 0, L"busy"));
        queue.PushJob2(Item(clicked, 1, L"title"));
        queue.Stop();
    }
    const std::string records = rz::test::ReadFileBytes(telvo::RecordFilePath());
    const auto request = [](int step, int error, const std::wstring& content) {
        return rz::WideToUtf8(rz::Format(L" velm_vort_rq_pop:8123 step=%d&errcode=%d&senceid=2&ruleid=82&contentid=%s&",
                                         step, error, content.c_str()));
    };
    EXPECT_EQ(Occurrences(records, request(207, 0, shown)), 1u) << records;
    EXPECT_EQ(Occurrences(records, request(11111, 1309, notShown)), 1u);
    EXPECT_NE(records.find(request(11111, 1309, notShown) + "contentmd5=&detail=busy&"), std::string::npos);
    EXPECT_EQ(Occurrences(records, request(208, 0, clicked)), 1u);
    EXPECT_NE(records.find(request(208, 0, clicked) + "contentmd5=&detail=clickpos:title&"), std::string::npos);
    for (const std::wstring& content : {shown, notShown}) {
        EXPECT_EQ(Occurrences(records,
                              " velm_vortane_show:5678 sence=2&ruleid=82&contentid=" + rz::WideToUtf8(content) + "&"),
                  1u);
    }
    EXPECT_EQ(
        Occurrences(records, " velm_vortane_click:4319 sence=2&ruleid=82&contentid=" + rz::WideToUtf8(clicked) + "&"),
        1u);
}

#include "common/pop/k_vt_report_queue.h"
#include "common/pop/vt_report_senders.h"
#include "common/product_paths.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

struct Sent {
    std::wstring kind;  // "show" or "click"
    std::wstring contentid;
    VtReportMode mode;
    bool withRequest;
    DWORD thread;
};

// Records every send; a query answers `queryAnswer` for content ids that start with "x".
class Recorder {
public:
    KVtReportQueue::Sender Sender(const wchar_t* kind) {
        return [this, kind](const VtReportItem& item, VtReportMode mode, bool withRequest) {
            std::lock_guard guard(m_lock);
            m_sent.push_back({kind, item.contentid, mode, withRequest, ::GetCurrentThreadId()});
            return mode == VtReportMode::Query && item.contentid.starts_with(L"x") ? 1 : 0;
        };
    }
    std::vector<Sent> sent() {
        std::lock_guard guard(m_lock);
        return m_sent;
    }

private:
    std::mutex m_lock;
    std::vector<Sent> m_sent;
};

VtReportItem Item(const wchar_t* contentid) {
    VtReportItem item;
    item.sence = L"2";
    item.contentid = contentid;
    return item;
}

size_t Count(const std::vector<Sent>& sent, const wchar_t* contentid, VtReportMode mode) {
    size_t n = 0;
    for (const Sent& s : sent) n += s.contentid == contentid && s.mode == mode;
    return n;
}

}  // namespace

TEST(VtReportQueue, WritesAtOnceOnTheCallersThreadWithoutAWorker) {
    Recorder recorder;
    KVtReportQueue queue(recorder.Sender(L"show"), recorder.Sender(L"click"));
    queue.PushJob(Item(L"1"));
    queue.PushJob2(Item(L"2"));
    const std::vector<Sent> sent = recorder.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, L"show");
    EXPECT_EQ(sent[1].kind, L"click");
    for (const Sent& s : sent) {
        EXPECT_EQ(s.mode, VtReportMode::Write);
        EXPECT_TRUE(s.withRequest);
        EXPECT_EQ(s.thread, ::GetCurrentThreadId());
    }
}

TEST(VtReportQueue, WorkerQueriesThenWritesAndCountsTheRequestOnce) {
    Recorder recorder;
    KVtReportQueue queue(recorder.Sender(L"show"), recorder.Sender(L"click"));
    ASSERT_TRUE(queue.Start());
    ASSERT_TRUE(queue.Start());
    queue.PushJob(Item(L"1"));
    queue.PushJob2(Item(L"x2"));
    ASSERT_TRUE(rz::test::WaitFor([&] { return recorder.sent().size() >= 3; }));
    queue.Stop();
    const std::vector<Sent> sent = recorder.sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(Count(sent, L"1", VtReportMode::Query), 1u);
    EXPECT_EQ(Count(sent, L"1", VtReportMode::Write), 1u);
    // A refused query is neither written nor retried.
    EXPECT_EQ(Count(sent, L"x2", VtReportMode::Query), 1u);
    EXPECT_EQ(Count(sent, L"x2", VtReportMode::Write), 0u);
    for (const Sent& s : sent) {
        EXPECT_EQ(s.withRequest, s.mode == VtReportMode::Query);
        EXPECT_NE(s.thread, ::GetCurrentThreadId());
    }
}

TEST(VtReportQueue, StopWritesEachQueuedRecordOnce) {
    Recorder recorder;
    KVtReportQueue queue(recorder.Sender(L"show"), recorder.Sender(L"click"));
    ASSERT_TRUE(queue.Start());
    const wchar_t* ids[] = {L"a", L"b", L"c", L"d", L"e", L"f"};
    for (const wchar_t* id : ids) queue.PushJob(Item(id));
    queue.Stop();
    EXPECT_FALSE(queue.IsStarted());
    const std::vector<Sent> sent = recorder.sent();
    for (const wchar_t* id : ids) {
        EXPECT_EQ(Count(sent, id, VtReportMode::Query), 1u) << id;
        EXPECT_EQ(Count(sent, id, VtReportMode::Write), 1u) << id;
    }
    // Stopped again, the queue writes at once.
    queue.PushJob2(Item(L"g"));
    EXPECT_EQ(Count(recorder.sent(), L"g", VtReportMode::Write), 1u);
}

TEST(VtReportQueue, ChoosesTheWriterAndTableByHostProduct) {
    const struct {
        int product;
        int sence;
        bool click;
        VtReportWriter writer;
        const wchar_t* tablePrefix;
        bool request;
    } cases[] = {
        {rz::kProductDriverManager, 55, true, VtReportWriter::ExportLoader, L"twx_vortane_click_infoflow", false},
        {rz::kProductDriverManager, 2, false, VtReportWriter::ExportLoader, L"twx_vortane_show", false},
        {rz::kProductBaseService, 2, true, VtReportWriter::HollinTyped, L"hollin_vortane_click:202 ", false},
        {rz::kProductDesktopOrganiser, 2, false, VtReportWriter::ReportClient, L"desktop_vortane_show", false},
        {rz::kProductSuite, 4, true, VtReportWriter::Typed, L"velm_vortane_click_infoflow:4265 ", false},
        {rz::kProductSuite, 4, false, VtReportWriter::Typed, L"velm_vortane_show_infoflow:4264 ", false},
        {rz::kProductWifi, 2, true, VtReportWriter::ExportLoader, L"sendrow_vortane_click", false},
        {rz::kProductCalendar, 2, false, VtReportWriter::ExportLoader, L"varnik_vortane_show", false},
        {rz::kProductBrowser, 2, false, VtReportWriter::BrowserTyped, L"pallux_vortane_show:107 ", false},
        {rz::kProductSuite, 2, true, VtReportWriter::Typed, L"velm_vortane_click:4319 ", true},
        {rz::kProductSuite, 202, false, VtReportWriter::Typed, L"velm_vortane_show:5678 ", true},
        {rz::kProductPdf, 4, false, VtReportWriter::Typed, L"velm_vortane_show:5678 ", true},
    };
    for (const auto& c : cases) {
        const VtReportTarget target = ChooseVtReportTarget(c.product, c.sence, c.click);
        const std::wstring table = target.table;
        const std::wstring what = std::to_wstring(c.product) + L"/" + std::to_wstring(c.sence);
        EXPECT_EQ(target.writer, c.writer) << what;
        EXPECT_TRUE(table.starts_with(c.tablePrefix)) << what << L" " << table;
        EXPECT_EQ(target.requestRecord, c.request) << what;
        EXPECT_EQ(target.addTryNo, c.product == rz::kProductDriverManager) << what;
        EXPECT_EQ(target.addLocalTime, c.request && !c.click) << what;
    }
    EXPECT_EQ(ChooseVtReportTarget(rz::kProductDriverManager, 2, true).loaderKind, 2);
    EXPECT_EQ(ChooseVtReportTarget(rz::kProductCalendar, 2, true).loaderKind, 7);
    EXPECT_EQ(ChooseVtReportTarget(rz::kProductWifi, 2, true).loaderKind, 0);
}

TEST(VtReportQueue, WritesRequestRecordsOnlyForTheirSteps) {
    const struct {
        int step;
        int error;
        bool reported;
    } cases[] = {{102, 0, true},      {207, 0, true},       {208, 0, true},  {304, 3, true},
                 {11111, 1309, true}, {11111, 1405, false}, {101, 0, false}, {209, 0, false}};
    for (const auto& c : cases) EXPECT_EQ(IsReportedRequestStep(c.step, c.error), c.reported) << c.step;
}

/*
 * Runs the tip manager against fake tips and checks what becomes of each request. Show() builds a
 * request bag and hands it to ShowTip, which can return before the tip is on the screen, so the
 * tests wait on the counters of a shared TipRecord. The factory given to the manager builds each
 * fake tip and sets its behaviour from the tip's name. Init() must come before a tip can be shown,
 * and Uninit() closes the tips that are still open.
 */
#include "floattip/k_float_tip_mgr.h"
#include "common/bundle.h"
#include "common/pellix/k_pellix_params.h"
#include "fake_tip.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using floattip_test::FakeTip;
using floattip_test::TipRecord;

class TipManager : public ::testing::Test {
protected:
    TipManager()
        : manager([this](const std::wstring& name) -> IKFloatTip* {
              // The factory reads record and sendOnClose each time the manager asks for a tip, so
              // a test must set sendOnClose before its Show() call.
              auto* tip = new FakeTip(name, 20, record, &manager);
              if (name == L"broken") tip->createResult = -1;
              tip->sendOnClose = sendOnClose;
              tip->readManagerOnDestroy = name == L"reader";
              return tip;
          }) {}
    // Stops the manager while record and sendOnClose still exist, since the factory reaches both
    // through this.
    ~TipManager() override { manager.Uninit(); }

    int Show(const wchar_t* name, std::initializer_list<std::pair<const wchar_t*, int>> config = {}) {
        KPellixParams configBag;
        for (const auto& [key, value] : config) configBag.Bag()->SetInt(key, value);
        KPellixParams request;
        KPellixParams response;
        request.Bag()->SetString(L"tipname", name);
        request.Bag()->SetString(L"param", L"");
        request.Bag()->SetString(L"config", configBag.Bag()->ToText());
        // A forged caller thread id changes nothing: the real thread decides.
        request.Bag()->SetInt(L"tid", static_cast<int>(manager.ThreadId()));
        return manager.ShowTip(request.Bag(), response.Bag());
    }
    int Status(const wchar_t* name) {
        KPellixParams request;
        KPellixParams response;
        request.Bag()->SetString(L"tipname", name);
        EXPECT_EQ(manager.GetTipStatus(request.Bag(), response.Bag()), 0);
        return response.Bag()->GetInt(L"tipstatus", -1);
    }

    // Shared with every fake tip, so the counters can still be read after a tip is destroyed. It
    // is declared before manager and therefore outlives it.
    std::shared_ptr<TipRecord> record = std::make_shared<TipRecord>();
    HWND sendOnClose = nullptr;
    KFloatTipMgr manager;
};

TEST_F(TipManager, ShowsAnAdmittedTipAndClosesItOnRequest) {
    ASSERT_TRUE(manager.Init());
    ASSERT_EQ(Show(L"plain"), 0);
    ASSERT_TRUE(rz::test::WaitFor([&] { return record->shows == 1; }));
    // The record also notes which report queue the tip was given; it has to be the manager's own.
    EXPECT_EQ(record->reportQueue, &manager.ReportQueue());
    EXPECT_EQ(Status(L"plain"), kTipShown);
    EXPECT_EQ(Status(L"other"), kTipClosed);
    std::wstring name;
    EXPECT_TRUE(manager.GetCurrentTipName(name));
    EXPECT_EQ(name, L"plain");

    KPellixParams request;
    KPellixParams response;
    request.Bag()->SetString(L"tipname", L"plain");
    EXPECT_EQ(manager.CloseTip(request.Bag(), response.Bag()), 0);
    ASSERT_TRUE(rz::test::WaitFor([&] { return record->destroys == 1; }));
    EXPECT_EQ(record->closes, 1);
    EXPECT_EQ(manager.GetTipCount(), 0u);
    // A null request is refused with -1 even though the response bag is valid.
    EXPECT_EQ(manager.CloseTip(nullptr, response.Bag()), -1);
}

TEST_F(TipManager, ATipThatCannotBeCreatedDoesNotStay) {
    ASSERT_TRUE(manager.Init());
    // Show() still returns 0 here: the request is accepted, and the failed creation comes to light
    // later, as a destroy without a show.
    ASSERT_EQ(Show(L"broken"), 0);
    ASSERT_TRUE(rz::test::WaitFor([&] { return record->destroys == 1; }));
    EXPECT_EQ(record->shows, 0);
    EXPECT_EQ(record->lastReason, kCloseReasonOther);
    EXPECT_EQ(Show(L"plain"), 0) << "a weaker tip is not held back";
}

TEST_F(TipManager, TimesOutAShownTip) {
    ASSERT_TRUE(manager.Init());
    // The timeout travels inside the config text, so this also covers the way from bag to text and
    // back.
    ASSERT_EQ(Show(L"plain", {{L"timeout", 1}}), 0);
    ASSERT_TRUE(rz::test::WaitFor([&] { return record->destroys == 1; }));
    EXPECT_EQ(record->lastReason, kCloseReasonTimeout);
}

TEST_F(TipManager, DelayedTipsShowWhenTheSourceClears) {
    ASSERT_TRUE(manager.Init());
    manager.SetDelayShow(5, 1);
    ASSERT_EQ(Show(L"plain"), 0);
    // The tip is counted but not created: a delay holds an accepted tip in the table instead of
    // dropping it.
    ASSERT_TRUE(rz::test::WaitFor([&] { return record->creates == 0 && manager.GetTipCount() == 1; }));
    manager.SetDelayShow(5, 0);
    EXPECT_TRUE(rz::test::WaitFor([&] { return record->shows == 1; }));
}

TEST_F(TipManager, StopRightAfterStartReturnsAndClosesEveryTip) {
    ASSERT_TRUE(manager.Init());
    // The second Init() shows that a manager can be started again after a stop that came before
    // any tip.
    EXPECT_TRUE(manager.Uninit());
    ASSERT_TRUE(manager.Init());
    ASSERT_EQ(Show(L"plain"), 0);
    ASSERT_TRUE(rz::test::WaitFor([&] { return record->shows == 1; }));
    EXPECT_TRUE(manager.Uninit());
    // Read without waiting, because Uninit() must have closed and destroyed the tip by the time it
    // returns.
    EXPECT_EQ(record->closes, 1);
    EXPECT_EQ(record->destroys, 1);
    KPellixParams request;
    KPellixParams response;
    EXPECT_EQ(manager.ShowTip(request.Bag(), response.Bag()), -1) << "no thread, no waiting";
}

TEST_F(TipManager, StopServesATipThatTalksToTheStoppingThread) {
    // A window of this thread, which stops the manager as the ball's thread does.
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    sendOnClose = window;
    ASSERT_TRUE(manager.Init());
    ASSERT_EQ(Show(L"plain"), 0);
    ASSERT_TRUE(rz::test::WaitFor([&] { return record->shows == 1; }));
    // This thread waits in Uninit() while the tip's close may send a message to its window. If the
    // wait did not serve sent messages, the two threads would wait for each other.
    EXPECT_TRUE(manager.Uninit());
    EXPECT_EQ(record->closes, 1);
    ::DestroyWindow(window);
}

TEST_F(TipManager, DestroysTipsOutsideTheTableLock) {
    ASSERT_TRUE(manager.Init());
    ASSERT_EQ(Show(L"reader"), 0);
    ASSERT_TRUE(rz::test::WaitFor([&] { return record->shows == 1; }));
    KPellixParams request;
    KPellixParams response;
    request.Bag()->SetString(L"tipname", L"reader");
    ASSERT_EQ(manager.CloseTip(request.Bag(), response.Bag()), 0);
    // A tip that reads the manager during its destruction could block if the table lock were still
    // held, and the count would then not reach 1 in time.
    EXPECT_TRUE(rz::test::WaitFor([&] { return record->destroys == 1; }, std::chrono::seconds(10)));
}

TEST_F(TipManager, NavigateSwitchesAndHoldsBackSources) {
    rz::KBundle in;
    rz::KBundle out;
    // A null output bundle gives -1; the later calls pass one.
    EXPECT_EQ(manager.Navigate(&in, nullptr, nullptr), -1);
    in.PutString(L"#func#", L"SetEnabled");
    in.PutInt(L"source", 3);
    in.PutInt(L"bEnable", 0);
    in.PutInt(L"reason", 6);
    EXPECT_EQ(manager.Navigate(&in, &out, nullptr), 0);
    // With source 3 switched off, the check refuses -1 but still accepts 3. Switching the same
    // source on again lifts the refusal, all before Init().
    EXPECT_FALSE(manager.CheckShowTip(-1));
    EXPECT_TRUE(manager.CheckShowTip(3));
    in.PutInt(L"bEnable", 1);
    EXPECT_EQ(manager.Navigate(&in, &out, nullptr), 0);
    EXPECT_TRUE(manager.CheckShowTip(-1));

    ASSERT_TRUE(manager.Init());
    rz::KBundle delay;
    delay.PutString(L"#func#", L"SetDelayShow");
    delay.PutInt(L"source", 2);
    delay.PutInt(L"bDelay", 1);
    EXPECT_EQ(manager.Navigate(&delay, &out, nullptr), 0);
    ASSERT_EQ(Show(L"plain"), 0);
    delay.PutInt(L"bDelay", 0);
    EXPECT_EQ(record->creates, 0);
    EXPECT_EQ(manager.Navigate(&delay, &out, nullptr), 0);
    EXPECT_TRUE(rz::test::WaitFor([&] { return record->shows == 1; }));
}

TEST_F(TipManager, IgnoresMessagesItDidNotSend) {
    ASSERT_TRUE(manager.Init());
    ASSERT_TRUE(rz::test::WaitFor([&] { return manager.HiddenWindow() != nullptr; }));
    // Neither value is something the manager posted, so the handler must recognise that before it
    // uses them as pointers. SendMessageW returns the handler's own result, here -1.
    EXPECT_EQ(::SendMessageW(manager.HiddenWindow(), WM_TIPMGR_SHOWTIP, 0x1234, 0x5678), -1);
    EXPECT_EQ(::SendMessageW(manager.HiddenWindow(), WM_TIPMGR_TIPCLOSED, 0x1234, 0x5678), -1);
}

}  // namespace

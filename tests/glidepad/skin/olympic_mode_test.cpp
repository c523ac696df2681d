// Olympic mode: what one check decides, and the worker against a ball that answers on the test's
// thread.
#include "glidepad/skin/k_glide_pad_olympic_mode.h"

#include "common/handle.h"
#include "common/win.h"
#include "glidepad/skin/olympic_config.h"
#include "support/object_window.h"
#include "support/scratch_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using namespace rz::olympic;
using rz::test::WaitFor;

namespace {

TEST(OlympicMode, DecidesEachCheck) {
    // The rows also fix which condition wins. The first has a manual change and a revert request
    // on the olympic skin together, and the manual change decides. "ball hidden" waits although
    // its event is open. "Olympic" and "OLYMPIC" count as the same skin, so case must not matter.
    const struct {
        const char* what;
        OlympicCheck check;
        OlympicStep step;
        const wchar_t* lastLine;
    } cases[] = {
        {"manual change ends it",
         {L"olympic", true, 1},
         OlympicStep::End,
         L"KGlidePadOlympicMode revert: manual changed"},
        {"revert while olympic",
         {L"Olympic", false, 1},
         OlympicStep::AskRevert,
         L"KGlidePadOlympicMode revert: start revert"},
        {"revert on another skin only logs",
         {L"glacier", false, 1},
         OlympicStep::End,
         L"KGlidePadOlympicMode revert: not olympic skin"},
        {"declined", {L"default", false, 0, true}, OlympicStep::End, L"KGlidePadOlympicMode: no need"},
        {"ball hidden",
         {L"default", false, 0, false, false, true},
         OlympicStep::Wait,
         L"KGlidePadOlympicMode: float win is not show"},
        {"no event",
         {L"default", false, 0, false, true, false, false, 1},
         OlympicStep::Wait,
         L"KGlidePadOlympicMode: olympic mode: 0 ever changed: 0"},
        {"applied once already",
         {L"default", false, 0, false, true, true, true, 1},
         OlympicStep::Wait,
         L"KGlidePadOlympicMode: olympic mode: 1 ever changed: 1"},
        {"tip switched off",
         {L"default", false, 0, false, true, true, false, 0},
         OlympicStep::Wait,
         L"KGlidePadOlympicMode auto change: tip switch off"},
        {"event open",
         {L"default", false, 0, false, true, true, false, 1},
         OlympicStep::AskStart,
         L"KGlidePadOlympicMode: olympic mode: 1 ever changed: 0"},
        {"olympic already",
         {L"OLYMPIC", false, 0, false, true, true, false, 1},
         OlympicStep::Wait,
         L"KGlidePadOlympicMode: olympic mode: 1 ever changed: 0"},
    };
    for (const auto& c : cases) {
        const OlympicDecision d = DecideOlympicCheck(c.check);
        EXPECT_EQ(d.step, c.step) << c.what;
        // An assertion that stops the test, because front() and back() below are undefined on an
        // empty log.
        ASSERT_FALSE(d.log.empty()) << c.what;
        // The skin is logged as it was given, so "OLYMPIC" stays in capitals here even though the
        // decision ignores case.
        EXPECT_EQ(d.log.front(), L"KGlidePadOlympicMode: Current skin is " + c.check.currentSkin) << c.what;
        EXPECT_EQ(d.log.back(), c.lastLine) << c.what;
    }
}

TEST(OlympicMode, AZeroOrMissingIntervalIsTheDefault) {
    // Zero and negative intervals both become the default, while a positive one such as 40 is kept
    // as it is.
    EXPECT_EQ(QueryIntervalOf(0), kDefaultQueryMs);
    EXPECT_EQ(QueryIntervalOf(-5), kDefaultQueryMs);
    EXPECT_EQ(QueryIntervalOf(40), 40);
    rz::test::ScratchFolder folder;
    ::CreateDirectoryW((folder / L"data").c_str(), nullptr);
    EXPECT_EQ(ReadCloudConfig(folder.path(), 1).global, 0) << "no file: off";
    folder.Put(L"data\\olympiccfg_cloud.ini", "[switch]\r\nglobal=1\r\n[glidepad]\r\nquery_time=0\r\n");
    // The file leaves float_skin_tip unset, so the 1 passed here comes back as floatSkinTip. Its
    // query_time is present but 0, which has to act like a missing one.
    const CloudConfig cloud = ReadCloudConfig(folder.path(), 1);
    EXPECT_EQ(cloud.global, 1);
    EXPECT_EQ(cloud.queryMs, kDefaultQueryMs);
    EXPECT_EQ(cloud.floatSkinTip, 1) << "unset: the user file's ever_changed";
    EXPECT_EQ(GetOlympicLastSkin(folder.path()), L"default");
}

// The ball: each request is sent to a window of the test's thread, as the ball's observer runs
// its work on its own window thread.
class Ball : public KOlympicModeObserver {
public:
    // A window belongs to the thread that creates it. Requests sent by the worker are therefore
    // handled on the test's thread, and only when that thread lets messages through.
    Ball() { m_window = rz::test::CreateObjectWindow(L"OlympicTestBall", &Proc, this); }
    ~Ball() { ::DestroyWindow(m_window); }
    int OnStart() override { return Ask(L"start"); }
    int OnRevertChecked() override { return Ask(L"revert checked"); }
    int OnRevert() override { return Ask(L"revert"); }

    std::vector<std::wstring> Calls() {
        // The worker appends while the test reads, so the list is copied under the lock and the
        // caller gets a snapshot.
        const std::lock_guard guard(m_lock);
        return m_calls;
    }
    // Raised before the message is sent, so the test can see that a request is under way while the
    // worker is still blocked in it.
    std::atomic<int> asking = 0;
    std::wstring skin = L"glacier";
    // Guards the skin alone; m_lock guards the list of calls. The two are not held together.
    std::mutex skinLock;

private:
    int Ask(const wchar_t* what) {
        {
            // The lock is released before the message goes out. Held across SendMessageW, it would
            // block Calls() on the test's thread, and the worker would be waiting for that same
            // thread.
            const std::lock_guard guard(m_lock);
            m_calls.push_back(what);
        }
        ++asking;
        // SendMessageW returns only after the window has handled the message, so the text behind
        // the pointer stays valid for as long as Proc needs it.
        return int(::SendMessageW(m_window, WM_APP, 0, reinterpret_cast<LPARAM>(what)));
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = rz::test::ObjectOfWindow<Ball>(window);
        // A window may get messages while no object is tied to it; those take the default route
        // too.
        if (message != WM_APP || !self) return ::DefWindowProcW(window, message, wParam, lParam);
        const std::lock_guard guard(self->skinLock);
        // Both "revert" and "revert checked" bring glacier back. The 1 returned below travels
        // through SendMessageW and Ask to the worker as the ball's answer.
        self->skin = std::wstring(reinterpret_cast<const wchar_t*>(lParam)) == L"start" ? L"olympic" : L"glacier";
        return 1;
    }

    HWND m_window = nullptr;
    std::mutex m_lock;
    std::vector<std::wstring> m_calls;
};

// PeekMessageW also delivers messages sent from other threads, which is how the worker's WM_APP
// reaches Proc; it never turns up in msg. The loop ends when the queue is empty, so it does not
// block.
void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

// The mode under test is a local of each test body, so it goes before the ball and the folder that
// its probes and its worker refer to.
class OlympicWorker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::CreateDirectoryW((m_folder / L"data").c_str(), nullptr));
        // The short query_time of 20 makes the worker look again soon, so a changed cloud file is
        // noticed well within a wait.
        Cloud("[switch]\r\nglobal=1\r\n[glidepad]\r\nquery_time=20\r\nfloat_skin_tip=1\r\n");
    }
    // The worker may hold the file open for a read; the writer tries again, as the suite's would.
    void Cloud(const std::string& text) {
        const std::wstring path = m_folder / L"data\\olympiccfg_cloud.ini";
        ASSERT_TRUE(WaitFor([&] { return rz::test::WriteFileBytes(path, text); }));
    }
    KGlidePadOlympicMode::Probes Probes() {
        return {[this] {
                    // Proc changes the skin on the test's thread while the worker may be asking
                    // for it, hence the lock around the copy.
                    const std::lock_guard guard(m_ball.skinLock);
                    return m_ball.skin;
                },
                [] { return true; }};
    }
    rz::test::ScratchFolder m_folder;
    Ball m_ball;
};

TEST_F(OlympicWorker, SwitchesOnceWhileTheEventIsOpenAndGoesBackWhenTheCloudAsks) {
    KGlidePadOlympicMode mode(m_folder.path(), Probes());
    mode.SetObserver(&m_ball);
    mode.Start();
    ASSERT_TRUE(mode.IsRunning());
    // Manual reset and signalled from the start: a wait on it does not clear it, so it stays open
    // until the handle closes. It is made after Start, so the worker's first checks may find no
    // event yet.
    const rz::UniqueHandle open(::CreateEventW(nullptr, TRUE, TRUE, L"Global\\KOlympicMode_Open"));
    ASSERT_TRUE(open);
    // The worker writes ever_changed, then last_skin, each a whole new file. The wait reads
    // without keeping the worker's write out, which a read of the product's would.
    ASSERT_TRUE(WaitFor([&] {
        Pump();
        const std::string user = rz::test::ReadFileBytes(GetOlympicUserCfgPath(m_folder.path()));
        // The line end at the close of the text keeps the wait from accepting a file that is cut
        // short after "last_skin=".
        return user.ends_with("\r\n") && user.find("ever_changed=1\r\n") != std::string::npos &&
               user.find("last_skin=") != std::string::npos;
    }));
    EXPECT_TRUE(IsOlympicEverChanged(m_folder.path()));
    // The skin recorded is the one from before the switch, although the ball already shows olympic
    // by now.
    EXPECT_EQ(GetOlympicLastSkin(m_folder.path()), L"glacier");
    // Later checks leave the skin alone while the event stays open.
    const int asked = m_ball.asking;
    Cloud("[switch]\r\nglobal=1\r\n[glidepad]\r\nquery_time=20\r\nfloat_skin_tip=1\r\nrevert=1\r\n");
    ASSERT_TRUE(WaitFor([&] {
        // Without pumping here the worker would stay stuck in its revert request and the second
        // call would never complete.
        Pump();
        return m_ball.Calls().size() == 2;
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_ball.Calls(), (std::vector<std::wstring>{L"start", L"revert"}));
    mode.Stop();
    EXPECT_FALSE(mode.IsRunning());
}

TEST_F(OlympicWorker, StopServesABallRequestThatIsUnderWay) {
    KGlidePadOlympicMode mode(m_folder.path(), Probes());
    mode.SetObserver(&m_ball);
    // Made before Start, so the event is already open at the worker's first check.
    const rz::UniqueHandle open(::CreateEventW(nullptr, TRUE, TRUE, L"Global\\KOlympicMode_Open"));
    mode.Start();
    // The worker is inside its request to this thread, which serves nothing until Stop.
    ASSERT_TRUE(WaitFor([&] { return m_ball.asking == 1; }));
    // The worker is blocked in SendMessageW to this very thread. Stop has to let that message in
    // while it waits, or the two would wait for each other for good.
    mode.Stop();
    EXPECT_FALSE(mode.IsRunning());
    EXPECT_EQ(m_ball.Calls(), (std::vector<std::wstring>{L"start"}));
}

TEST_F(OlympicWorker, StartsNoWorkerWhenSwitchedOffDeclinedOrChangedByHand) {
    const struct {
        const char* what;
        std::string cloud;
        // Writes the row's mark into the user file before the mode starts; null leaves that file
        // out. The last two rows keep global=1, so the mark alone has to prevent the start.
        void (*user)(const std::wstring&);
    } cases[] = {
        {"switch off", "[switch]\r\nglobal=0\r\n", nullptr},
        {"declined", "[switch]\r\nglobal=1\r\n", &SetOlympicSkinNoNeed},
        {"changed by hand", "[switch]\r\nglobal=1\r\n", &SetOlympicManualChanged},
    };
    for (const auto& c : cases) {
        // A folder of its own for each row, so the mark of one row cannot decide the next.
        rz::test::ScratchFolder folder;
        ::CreateDirectoryW((folder / L"data").c_str(), nullptr);
        folder.Put(L"data\\olympiccfg_cloud.ini", c.cloud);
        if (c.user) c.user(folder.path());
        KGlidePadOlympicMode mode(folder.path(), Probes());
        mode.SetObserver(&m_ball);
        mode.Start();
        EXPECT_FALSE(mode.IsRunning()) << c.what;
    }
}

}  // namespace

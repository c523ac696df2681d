// The manager's start-up decisions and the UI thread's message loop.
#include "glidepad/glide_pad_start_rules.h"
#include "glidepad/k_message_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using namespace rz;

namespace {

// The switches may come in either order, but both are needed, and they are matched with their
// case: the upper-case line isn't the updater's.
TEST(GlidePadStart, TellsTheUpdatersStartByBothSwitches) {
    const struct {
        const wchar_t* line;
        bool updater;
    } cases[] = {
        {L"ombrel.exe /runhide /fromupdate", true},
        {L"\"C:\\suite\\ombrel.exe\" /fromupdate /runhide", true},
        {L"ombrel.exe /runhide", false},
        {L"ombrel.exe /fromupdate", false},
        {L"ombrel.exe /RUNHIDE /FROMUPDATE", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStartedByUpdater(c.line), c.updater) << c.line;
}

// An empty optional means that the value isn't to be written at all, which differs from writing 0.
// A user's start undoes the temporary close by writing ballShow 1 and closeTemporarily 0; the
// updater's start writes 0 and 1, so the ball stays hidden.
TEST(GlidePadStart, KeepsATemporaryCloseOnlyForTheUpdater) {
    const struct {
        const char* what;
        int closeTemporarily;
        bool updater;
        std::optional<int> ballShow, closeAfter;
        bool reopened;
    } cases[] = {
        {"not closed", 0, false, {}, {}, false},
        {"not closed, updater", 0, true, {}, {}, false},
        {"closed, user's start", 1, false, 1, 0, true},
        {"closed, updater", 1, true, 0, 1, false},
    };
    for (const auto& c : cases) {
        const CloseTemporarilyWrites writes = DecideCloseTemporarily(c.closeTemporarily, c.updater);
        EXPECT_EQ(writes.ballShow, c.ballShow) << c.what;
        EXPECT_EQ(writes.closeTemporarily, c.closeAfter) << c.what;
        EXPECT_EQ(writes.reopenedAfterClose, c.reopened) << c.what;
    }
}

// Once control is non-zero nothing is written again. Before that, control is set in each case, but
// the value only when the ball is hidden and not merely closed for now.
TEST(GlidePadStart, SetsTheGuideFlagsOnce) {
    const struct {
        const char* what;
        int control, show, closeTemporarily;
        bool setControl, setValue;
    } cases[] = {
        {"shown", 0, 1, 0, true, false},
        {"switched off", 0, 0, 0, true, true},
        {"closed for now", 0, 0, 1, true, false},
        {"already decided", 1, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        const GuidePopWrites writes = DecideGuidePop(c.control, c.show, c.closeTemporarily);
        EXPECT_EQ(writes.setControl, c.setControl) << c.what;
        EXPECT_EQ(writes.setValue, c.setValue) << c.what;
    }
}

// A message-only window that records the messages it is given; one of them sets the stop event and
// posts one more.
constexpr UINT kRecorded = WM_APP + 10;
// Kept distinct from kRecorded because StillQueued filters the queue on that message alone.
constexpr UINT kStopAndPost = WM_APP + 11;
// Globals, because the window procedure gets no pointer to the fixture. Only the thread that runs
// the loop touches the list; the count is atomic because another thread polls it.
std::vector<UINT> g_seen;
std::atomic<int> g_dispatched{0};
KMessageLoop* g_loop = nullptr;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRecorded || message == kStopAndPost) {
        g_seen.push_back(static_cast<UINT>(wParam));
        ++g_dispatched;
    }
    if (message == kStopAndPost) {
        // The stop event is set before the extra message is posted, so tag 99 always enters the
        // queue after the stop.
        g_loop->StopEvent().Set();
        ::PostMessageW(window, kRecorded, 99, 0);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The window belongs to the thread that creates it, and its posted messages go to that thread's
// queue. SetUp and Run must therefore share a thread, as they do here.
class MessageLoop : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &RecordingProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        // The class stays registered for the whole process. Registering it again for a later test
        // fails, and the window is then made from the class already there.
        windowClass.lpszClassName = L"LoopRecorder";
        ::RegisterClassW(&windowClass);
        m_window = ::CreateWindowExW(0, L"LoopRecorder", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        ASSERT_TRUE(m_loop.CreateStopEvent());
        g_loop = &m_loop;
        g_seen.clear();
        g_dispatched = 0;
    }
    void TearDown() override {
        ::DestroyWindow(m_window);
        MSG message;
        // Empties the queue of the whole thread, not just of the window, so that no leftover, a
        // quit message included, reaches the next test's loop.
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        g_loop = nullptr;
    }
    void Post(UINT message, WPARAM tag) { ::PostMessageW(m_window, message, tag, 0); }
    // Removes messages while it looks, up to and including the match, so asking twice for the same
    // tag gives true and then false.
    [[nodiscard]] bool StillQueued(WPARAM tag) {
        MSG message;
        while (::PeekMessageW(&message, m_window, kRecorded, kRecorded, PM_REMOVE))
            if (message.wParam == tag) return true;
        return false;
    }

    HWND m_window = nullptr;
    KMessageLoop m_loop;
};

// Tag 2 sets the stop while 3 is still waiting, and 99 joins the queue behind 3, which gives the
// order 1, 2, 3, 99. Tag 4 is posted after Run has returned and must stay undelivered.
TEST_F(MessageLoop, EmptiesTheQueueOfItsPassThenLeaves) {
    Post(kRecorded, 1);
    Post(kStopAndPost, 2);
    Post(kRecorded, 3);
    m_loop.Run();
    // The message posted while stopping is still part of the pass.
    EXPECT_EQ(g_seen, (std::vector<UINT>{1, 2, 3, 99}));
    Post(kRecorded, 4);
    EXPECT_TRUE(StillQueued(4));
}

// The stop must be looked at before the first message is taken, not only after a pass.
TEST_F(MessageLoop, DispatchesNothingOnceStopped) {
    m_loop.StopEvent().Set();
    Post(kRecorded, 1);
    m_loop.Run();
    EXPECT_TRUE(g_seen.empty());
    EXPECT_TRUE(StillQueued(1));
}

// A quit message must not cut the pass short: both posted messages and the 99 that the second one
// adds are still dispatched.
TEST_F(MessageLoop, GoesOnPastAQuitMessage) {
    ::PostQuitMessage(0);
    Post(kRecorded, 1);
    Post(kStopAndPost, 2);
    m_loop.Run();
    EXPECT_EQ(g_seen, (std::vector<UINT>{1, 2, 99}));
}

TEST_F(MessageLoop, EndsWhenStoppedFromAnotherThread) {
    // A plain copy of the handle, still owned by m_loop. The thread is joined before the fixture
    // goes, so the handle stays open for as long as the thread uses it.
    HANDLE stop = m_loop.StopEvent().get();
    Post(kRecorded, 1);
    std::thread stopper([stop] {
        // Set only once the loop has dispatched the first message, so the loop is waiting.
        while (g_dispatched == 0) ::Sleep(1);
        ::SetEvent(stop);
    });
    m_loop.Run();
    stopper.join();
    EXPECT_EQ(g_seen, (std::vector<UINT>{1}));
}

}  // namespace

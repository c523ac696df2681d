// The timer, thread-call and glued-window mix-ins in a real page window.
#include "common/bundle.h"
#include "common/wnd_combo_mgr.h"
#include "scripthost/inside_work_area_wnd.h"
#include "scripthost/kxr_win.h"
#include "scripthost/message_subversion.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include "support/page_pump.h"

#include <gtest/gtest.h>

#include <utility>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

using namespace rz;

namespace {

using rz::test::PumpUntil;

const KXrEngineApi& Api() { return KXrEngineApi::Instance(); }

// Serves what is queued now.
void Drain() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"120\">"
    "<rect width=\"200\" height=\"120\" fill=\"#3BA0F2\"/>"
    "<script><![CDATA[ ::seen <- \"\"; "
    "function SqSetHardInfo(a, b, c, d) { ::seen = a + \",\" + b + \",\" + c + \",\" + d; } "
    "function SqOnWeatherUpdata(a, b) { ::seen = a + \"|\" + b; } "
    "::expected <- null; function SqExpect(text) { ::expected = text; } "
    "function SqSeenMatches() { return ::seen == ::expected; } ]]></script></svg>";

class MixWin : public KXrWin, public KMessageSubversion<MixWin>, public KInsideWorkAreaWnd<MixWin> {
public:
    explicit MixWin(KWndComboMgr& group) : KInsideWorkAreaWnd(group) {}
    ~MixWin() override {
        KillAllTimers();
        LeaveCombo();
    }

    int ticks = 0;
    int otherTicks = 0;
    bool rearm = false;
    int ownTimer = 0;  // the last WM_TIMER id below the callback range
    DWORD plainThread = 0;
    intptr_t plainSum = 0;
    bool ready = false;

    bool Open(const RECT& rect) {
        if (Create(nullptr, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, rect, 0, 0) != 0) return false;
        LoadPage(L"mem:///mix.svg");
        ShowWindow(TRUE);
        return PumpUntil([&] { return ready; });
    }
    void OnPageReady() override { ready = true; }
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override {
        if (std::wstring_view(url) != L"mem:///mix.svg") return KXrWin::OnLoadRes(page, url, sink);
        sink->Write(kPage, sizeof(kPage) - 1);
        return 0;
    }
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override {
        if (KMessageSubversion::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
        if (message == WM_TIMER) ownTimer = int(wParam);
        if (message == WM_WINDOWPOSCHANGING) OnComboWindowPosChanging(lParam);
        return KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
    }

    void OnTick() {
        ++ticks;
        if (rearm) SetMemberTimer(&MixWin::OnTick, 60000);  // replaces the timer that is running
    }
    void OnOtherTick() { ++otherTicks; }
    void Plain(intptr_t a, intptr_t b) {
        plainThread = ::GetCurrentThreadId();
        plainSum += a + b;
    }
    void Double(KBundle* in, KBundle* out) { out->PutInt(L"twice", in->GetInt(L"value", 0) * 2); }
    int postedTwice = 0;
    void DoubleOwned(KBundle* in, KBundle* out) {
        Double(in, out);
        postedTwice = out->GetInt(L"twice", 0);
    }
};

class MixIns : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        Api().XrInitThread();
    }
    void SetUp() override { ASSERT_TRUE(win.Open({200, 200, 400, 320})); }
    void TearDown() override {
        win.Destroy();
        Drain();
    }
    LRESULT Timer(UINT_PTR id) { return ::SendMessageW(win.GetHwnd(), WM_TIMER, id, 0); }

    KWndComboMgr group;
    MixWin win{group};
};

TEST_F(MixIns, CallbackTimersRunTheirMemberAndLeaveOtherIdsToTheWindow) {
    ASSERT_EQ(win.SetMemberTimer(&MixWin::OnTick, 10), 0);
    ASSERT_TRUE(PumpUntil([&] { return win.ticks >= 2; })) << "a real timer runs its callback";

    // Set again: one timer under a new id, the old id is no longer ours.
    win.KillAllTimers();
    win.ticks = 0;
    win.SetMemberTimer(&MixWin::OnTick, 60000);
    win.SetMemberTimer(&MixWin::OnOtherTick, 60000);
    win.SetMemberTimer(&MixWin::OnTick, 60000);
    // The first timer took the first id.
    const UINT_PTR killed = kFirstCallbackTimerId + 1, other = killed + 1, tick = killed + 2;
    Timer(killed);
    EXPECT_EQ(win.ticks, 0);
    EXPECT_EQ(win.ownTimer, int(killed)) << "a killed id goes on to the window";
    Timer(tick);
    Timer(other);
    EXPECT_EQ(win.ticks, 1);
    EXPECT_EQ(win.otherTicks, 1);

    win.ownTimer = 0;
    Timer(7);
    EXPECT_EQ(win.ownTimer, 7) << "the window's own numbered timers reach it";

    // A callback that sets its own timer again runs once and moves to the next id.
    win.rearm = true;
    Timer(tick);
    EXPECT_EQ(win.ticks, 2);
    Timer(tick);
    EXPECT_EQ(win.ticks, 2);
    Timer(tick + 1);
    EXPECT_EQ(win.ticks, 3);
    EXPECT_TRUE(win.HasTimer(&win, &MixWin::OnTick));
    win.KillMemberTimer(&MixWin::OnTick);
    EXPECT_FALSE(win.HasTimer(&win, &MixWin::OnTick));
    EXPECT_TRUE(win.HasTimer(&win, &MixWin::OnOtherTick));
}

TEST_F(MixIns, CallsFromOtherThreadsRunOnTheWindowThread) {
    KBundle in, out;
    in.PutInt(L"value", 21);
    int sent = -1, nullSent = -1;
    BOOL posted = FALSE;
    std::atomic<bool> done = false;
    std::thread caller([&] {
        posted = win.PostCall(&MixWin::Plain, 40, 2);
        auto copy = std::make_unique<KBundle>();
        copy->PutInt(L"value", 50);
        win.PostCall(&MixWin::DoubleOwned, std::move(copy), std::make_unique<KBundle>());
        sent = win.SendCall(&MixWin::Double, &in, &out);
        nullSent = win.SendCall(&MixWin::Double, &in, nullptr);
        done = true;
    });
    const bool finished = PumpUntil([&] { return done.load(); });
    caller.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(posted);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(out.GetInt(L"twice", 0), 42);
    EXPECT_EQ(nullSent, 0);
    ASSERT_TRUE(PumpUntil([&] { return win.plainSum != 0; }));
    EXPECT_EQ(win.plainSum, 42);
    EXPECT_EQ(win.plainThread, ::GetCurrentThreadId());
    ASSERT_TRUE(PumpUntil([&] { return win.postedTwice != 0; }));
    EXPECT_EQ(win.postedTwice, 100);
}

TEST_F(MixIns, ForgedOrForeignClosureMessagesRunNothing) {
    const HWND window = win.GetHwnd();
    KBundle in, out;
    // Closure messages carry nothing that a sender could forge: any value is refused.
    EXPECT_EQ(::SendMessageW(window, win.ClosureMessage(), 0, reinterpret_cast<LPARAM>(&in)), -1);
    EXPECT_EQ(::SendMessageW(window, win.ClosureMessage(), reinterpret_cast<WPARAM>(&in), 0), -1);
    ::PostMessageW(window, win.ClosureMessage(), 0, 0x1234);

    // A window built in a later millisecond has a message of its own.
    const DWORD built = ::GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return ::GetTickCount() != built; }));
    KWndComboMgr otherGroup;
    MixWin other{otherGroup};
    ASSERT_TRUE(other.Open({420, 200, 620, 320}));
    EXPECT_NE(other.ClosureMessage(), win.ClosureMessage());
    EXPECT_NE(::SendMessageW(other.GetHwnd(), win.ClosureMessage(), 0, 0), -1) << "not the other window's message";

    // Without a window a call neither runs nor counts as done.
    other.Destroy();
    EXPECT_FALSE(other.PostCall(&MixWin::Plain, 1, 2));
    EXPECT_EQ(other.SendCall(&MixWin::Double, &in, &out), 0);
    Drain();
    EXPECT_EQ(other.plainSum, 0);
    EXPECT_EQ(win.plainSum, 0);
}

TEST_F(MixIns, AMoveOfTheWindowBecomesAGroupMoveInsideTheWorkArea) {
    RECT area{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    const HWND window = win.GetHwnd();
    const auto topLeft = [&] {
        RECT r{};
        ::GetWindowRect(window, &r);
        return std::pair{r.left, r.top};
    };
    // Before it joins, and while it is hidden, the group cannot move it: the window keeps its move.
    ::SetWindowPos(window, nullptr, area.left + 30, area.top + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(topLeft(), std::pair(area.left + 30, area.top + 40)) << "not joined";
    win.JoinCombo(10, 20, 10, 20);
    win.ShowWindow(FALSE);
    ::SetWindowPos(window, nullptr, area.left + 60, area.top + 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(topLeft(), std::pair(area.left + 60, area.top + 70)) << "hidden";
    win.ShowWindow(TRUE);

    // Asked to leave the work area on the left, the window stops with its content on the edge.
    ::SetWindowPos(window, nullptr, area.left - 300, area.top + 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rect{};
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, area.left - 10);
    EXPECT_EQ(rect.top, area.top + 50);

    // A y of 0 counts as no move at all.
    ::SetWindowPos(window, nullptr, area.left + 100, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, area.left - 10);
    EXPECT_EQ(rect.top, area.top + 50);

    win.AnchorCombo({area.right - 50, area.top + 60});
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right, area.right + 10) << "anchored inside the work area";
    EXPECT_EQ(rect.top, area.top + 60);
}

// The page's answer to whether its last call saw `text`.
bool PageSaw(MixWin& win, const std::wstring& text) {
    CallScriptString(win.GetVM(), L"SqExpect", text);
    return CallScriptReadInt(win.GetVM(), L"SqSeenMatches") == 1;
}

TEST_F(MixIns, TypedScriptCallsPassTheirValuesAsTheirKinds) {
    HSQUIRRELVM vm = win.GetVM();
    const SQInteger top = xr::GetTop(vm);
    CallScriptInts(vm, L"SqSetHardInfo", 0, 57, 0, 0);
    EXPECT_TRUE(PageSaw(win, L"0,57,0,0"));
    CallScriptIntsFloats(vm, L"SqSetHardInfo", 12, 57, 1.5f, 0.25f);
    EXPECT_TRUE(PageSaw(win, L"12,57,1.5,0.25"));
    CallScriptStringString(vm, L"SqOnWeatherUpdata", L"晴", L"良");
    EXPECT_TRUE(PageSaw(win, L"晴|良"));
    EXPECT_EQ(xr::GetTop(vm), top);
}

}  // namespace

// The ball's structure: its window and page, start-up and shut-down, its IPC service through the
// real messaging library, its message map and the requests it keeps until the page is ready.
#include "glidepad/small_glide_pad.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/posted.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/wnd_combo_mgr.h"
#include "glidepad/ball_messages.h"
#include "glidepad/ball_startup.h"
#include "glidepad/ball_status.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/paged_ball.h"
#include "support/registry_scratch.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace rz;
using rz::test::PumpUntil;

namespace {

constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">"
    "<circle cx=\"150\" cy=\"100\" r=\"30\" fill=\"#3BA0F2\"/>"
    "<script><![CDATA[ ::tail <- -1; function SFShowTail(v) { ::tail = v; } ]]></script></svg>";

// The ball with its page served from memory. It also takes, before the ball's own map does, the
// payloads of the messages a test watches.
class TestBall : public rz::test::PagedBall {
public:
    TestBall() : PagedBall(kPage) {}
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override {
        if (message == WM_GLIDEPAD_ENABLE_SHRINK) {
            if (auto reason = TakePosted<std::wstring>(lParam)) shrinkCalls.emplace_back(int(wParam), *reason);
        }
        if (message == WM_GLIDEPAD_COMMAND_STRING) {
            if (auto text = TakePosted<std::wstring>(lParam)) commands.push_back(*text);
        }
        if (message == kMarker) ++markers;
        return KSmallGlidePad::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
    }

    // Posts a marker and serves the window until it arrived: every message posted before it has
    // been handled by then.
    bool Settle() {
        const int expected = markers + 1;
        ::PostMessageW(GetHwnd(), kMarker, 0, 0);
        return PumpUntil([&] { return markers == expected; });
    }

    static constexpr UINT kMarker = WM_APP + 0x700;
    std::vector<std::pair<int, std::wstring>> shrinkCalls;
    std::vector<std::wstring> commands;
    int markers = 0;
};

class Ball : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        KXrEngineApi::Instance().XrInitThread();
    }
    // The manager's shut-down order.
    static void TearDownBall(KSmallGlidePad& ball) {
        ball.ShowWindow(FALSE);
        ball.Uninit();
        ball.Destroy();
        ball.StopHardwareSampler();
    }
    // A ball whose page is ready, and so serves its IPC object.
    static void StartBall(TestBall& ball) {
        ASSERT_EQ(ball.CreateBallWindow(), 0);
        ASSERT_TRUE(PumpUntil([&] { return ball.IsPageReady(); }));
    }
};

TEST(BallStatus, ReportsTheStatusOfHighestPriority) {
    const struct {
        const char* what;
        std::set<int> statuses;
        int current;
    } cases[] = {
        {"none", {}, 0},
        {"5 precedes 2", {2, 5}, 5},
        {"13 first", {17, 13, 6}, 13},
        {"last of the list", {17}, 17},
        {"unknown statuses count for nothing", {0, 19, 99}, 0},
        {"unknown beside a known one", {99, 4}, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(CurrentStatusOf(c.statuses), c.current) << c.what;
}

TEST(BallStartup, RecordsTheStartupCostOnce) {
    const struct {
        const char* what;
        std::optional<DWORD> kfloat, kstart;
        DWORD now;
        std::optional<DWORD> cost;
    } cases[] = {
        {"first start", 0, 1000, 4500, 3500},
        {"already recorded", 1, 1000, 4500, std::nullopt},
        {"no record flag", std::nullopt, 1000, 4500, std::nullopt},
        {"no start tick", 0, std::nullopt, 4500, std::nullopt},
        {"start at now", 0, 4500, 4500, std::nullopt},
        {"start after now", 0, 5000, 4500, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(StartupCost(c.kfloat, c.kstart, c.now), c.cost) << c.what;
}

TEST(BallStartup, ShowsOnlyWhenNothingKeepsItHidden) {
    const struct {
        const char* what;
        bool hideAsked, showSetting;
        int pet;
        bool shows;
    } cases[] = {
        {"plain start", false, true, kDefaultPetId, true},
        {"the host asks it to hide", true, true, kDefaultPetId, false},
        {"turned off", false, false, kDefaultPetId, false},
        {"another pet is active", false, true, 990002, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ShowsAtStart(c.hideAsked, c.showSetting, c.pet), c.shows) << c.what;
}

TEST_F(Ball, RecordsItsStartupCostInThePerformanceKey) {
    constexpr wchar_t kKey[] = L"SOFTWARE\\Halvora\\Antivirus\\sysopt\\perfomance";
    test::RegistryScratch scratch;
    ASSERT_TRUE(scratch.SetDword(HKEY_LOCAL_MACHINE, kKey, L"kfloat", 0));
    ASSERT_TRUE(scratch.SetDword(HKEY_LOCAL_MACHINE, kKey, L"kstart", 1));
    scratch.AdoptValue(HKEY_LOCAL_MACHINE, kKey, L"kfloatcost");
    KSmallGlidePad ball(nullptr, nullptr);
    ball.RecordStartupCost();
    const auto read = [&](const wchar_t* name) {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
            return std::optional<DWORD>();
        const UniqueKey owned(key);
        DWORD value = 0;
        DWORD size = sizeof(value);
        const LSTATUS status = ::RegGetValueW(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
        return status == ERROR_SUCCESS ? std::optional<DWORD>(value) : std::nullopt;
    };
    EXPECT_EQ(read(L"kfloat"), 1u);
    const auto cost = read(L"kfloatcost");
    ASSERT_TRUE(cost);
    EXPECT_GT(*cost, 0u);
    // Recorded once: a second start leaves the figure alone.
    ASSERT_TRUE(scratch.SetDword(HKEY_LOCAL_MACHINE, kKey, L"kfloatcost", 7));
    ball.RecordStartupCost();
    EXPECT_EQ(read(L"kfloatcost"), 7u);
}

TEST_F(Ball, ComesUpWithItsPageAndGoesDown) {
    TestBall ball;
    ASSERT_EQ(ball.CreateBallWindow(), 0);
    const HWND window = ball.GetHwnd();
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetWindowLongW(window, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
              WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    RECT rect{};
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(rect.bottom - rect.top, 200);
    ASSERT_TRUE(PumpUntil([&] { return ball.IsPageReady(); }));
    EXPECT_EQ(::GetPropW(window, L"SmallGlidePad"), reinterpret_cast<HANDLE>(1234));

    TearDownBall(ball);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(KWndComboMgr::Instance().RemoveWindow(window)) << "the ball left the glued group with its window";
    EXPECT_EQ(ball.IsClosing(), 1);
    EXPECT_FALSE(ball.IsNoInterrupt()) << "no-interrupt mode is off once shut-down dropped it";
}

TEST_F(Ball, ShutsDownWhenThePageNeverBecameReady) {
    KSmallGlidePad ball(nullptr, nullptr);
    TearDownBall(ball);
    EXPECT_EQ(ball.IsClosing(), 1);
}

TEST_F(Ball, StartsAtItsSavedPositionOrTheDefaultCorner) {
    RECT area{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    const struct {
        const char* what;
        const wchar_t* x;
        const wchar_t* y;
        POINT origin;
    } cases[] = {
        {"nothing saved", L"0", L"0", {area.right - 350, area.bottom - 295}},
        {"a saved top", L"0", L"50", {0, 50}},
        {"a saved point", L"120", L"80", {120, 80}},
    };
    for (const auto& c : cases) {
        test::RegistryScratch scratch;
        ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_ombrel_glidepad_x", c.x));
        ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_ombrel_glidepad_y", c.y));
        KSmallGlidePad ball(nullptr, nullptr);
        ASSERT_EQ(ball.CreateBallWindow(), 0) << c.what;
        RECT rect{};
        ::GetWindowRect(ball.GetHwnd(), &rect);
        EXPECT_EQ(rect.left, c.origin.x) << c.what;
        EXPECT_EQ(rect.top, c.origin.y) << c.what;
        TearDownBall(ball);
    }
}

TEST_F(Ball, AnswersItsIpcMethods) {
    TestBall ball;
    StartBall(ball);
    {
        KPellixIpcCall call(L"KSmallGlidePad");
        ASSERT_EQ(call.Call(L"GetGlidePadStatus"), 0);
        EXPECT_EQ(call.GetInt(L"cur_status", -1), 0);
    }
    {
        KPellixIpcCall call(L"KSmallGlidePad");
        ASSERT_EQ(call.Call(L"NotifyGetUserRecord"), 0);
        EXPECT_STREQ(call.GetString(L"recorddata", L"none"), L"") << "nothing recorded yet";
        call.SetString(L"recorddata", L"clicks=3");
        ASSERT_EQ(call.Call(L"NotifyUpdateUserRecord"), 0);
        ASSERT_EQ(call.Call(L"NotifyGetUserRecord"), 0);
        EXPECT_STREQ(call.GetString(L"recorddata"), L"clicks=3");
    }
    {
        KPellixIpcCall call(L"KSmallGlidePad");
        ASSERT_EQ(call.Call(L"GetSmallGlidePadRealRect"), 0);
        const RECT rect = ball.GetContentRect();
        EXPECT_EQ(call.GetInt(L"left", -1), rect.left);
        EXPECT_EQ(call.GetInt(L"bottom", -1), rect.bottom);
    }
    {
        KPellixIpcCall call(L"KSmallGlidePad");
        call.SetInt(L"gameid", 77);
        call.SetInt(L"add", 6);
        ASSERT_EQ(call.Call(L"ModifyGlidePadStatus"), 0);
        ASSERT_TRUE(PumpUntil([&] { return ball.CurrentGameId() == 77; }));
    }

    // Null bags, as a peer may send them.
    KPellixParams bag;
    EXPECT_EQ(ball.IpcNavigate(bag.Bag(), nullptr), -1);
    EXPECT_EQ(ball.IpcGetGlidePadStatus(nullptr, bag.Bag()), -1);
    EXPECT_EQ(ball.IpcSetGlidePadDebugInfo(nullptr, bag.Bag()), 0);
    EXPECT_EQ(ball.IpcShowConfirmDlg(nullptr, bag.Bag()), -1);
    EXPECT_EQ(ball.IpcRestoreSmallGlidePad(nullptr, nullptr), 0);

    TearDownBall(ball);
    EXPECT_EQ(KPellixIpcCall(L"KSmallGlidePad").Call(L"GetGlidePadStatus"), pellix::kNotServed)
        << "shut-down stops serving";
}

TEST_F(Ball, PostsNothingBeforeItHasAWindow) {
    KSmallGlidePad ball(nullptr, nullptr);
    KPellixParams in, out;
    in.Bag()->SetInt(L"gameid", 5);
    EXPECT_EQ(ball.IpcModifyGlidePadStatus(in.Bag(), out.Bag()), 0);
    EXPECT_EQ(ball.IpcEnableSmallGlidePadShrink(in.Bag(), out.Bag()), 0);
    EXPECT_EQ(ball.IpcNotifyShowLittleTailTip(in.Bag(), out.Bag()), 0);
    // A post to no window would land in this thread's own queue, where nothing frees its payload.
    MSG msg;
    EXPECT_FALSE(::PeekMessageW(&msg, HWND(-1), WM_GLIDEPAD_MODIFY_STATUS, WM_GLIDEPAD_TAIL_TIP, PM_REMOVE));
    TearDownBall(ball);
}

TEST_F(Ball, EachShrinkCallKeepsItsOwnReason) {
    TestBall ball;
    StartBall(ball);
    for (const auto& [enable, reason] : {std::pair{0, L"tip"}, std::pair{1, L"menu"}}) {
        KPellixIpcCall call(L"KSmallGlidePad");
        call.SetInt(L"bEnable", enable);
        call.SetString(L"Reason", reason);
        ASSERT_EQ(call.Call(L"EnableSmallGlidePadShrink"), 0);
    }
    ASSERT_TRUE(ball.Settle());
    const std::vector<std::pair<int, std::wstring>> expected{{0, L"tip"}, {1, L"menu"}};
    EXPECT_EQ(ball.shrinkCalls, expected);
    TearDownBall(ball);
}

TEST_F(Ball, ASecondBallLeavesTheFirstOnesService) {
    TestBall first;
    StartBall(first);
    {
        KSmallGlidePad second(nullptr, nullptr);
        TearDownBall(second);
    }
    KPellixIpcCall call(L"KSmallGlidePad");
    call.SetString(L"recorddata", L"kept");
    ASSERT_EQ(call.Call(L"NotifyUpdateUserRecord"), 0) << "the first ball still serves";
    EXPECT_EQ(first.GetUserRecord(), L"kept");
    TearDownBall(first);

    // Once the first ball is gone, a new one registers the methods again.
    TestBall next;
    StartBall(next);
    EXPECT_EQ(KPellixIpcCall(L"KSmallGlidePad").Call(L"GetGlidePadStatus"), 0);
    TearDownBall(next);
}

TEST_F(Ball, IgnoresForgedPrivateMessages) {
    TestBall ball;
    StartBall(ball);
    const HWND window = ball.GetHwnd();
    // Numbers that could be pointers, as any process can post them.
    for (const UINT message :
         {WM_GLIDEPAD_MODIFY_STATUS, WM_GLIDEPAD_HIDE_LOCK, WM_GLIDEPAD_IPC_NAVIGATE, WM_GLIDEPAD_COMMAND_STRING,
          WM_GLIDEPAD_SHOW_CONFIRM, WM_GLIDEPAD_TAIL_TIP, WM_GLIDEPAD_ENABLE_SHRINK}) {
        ::PostMessageW(window, message, 9, 0x10000);
        ::PostMessageW(window, message, 9, LPARAM(&ball));
    }
    ASSERT_TRUE(ball.Settle());
    EXPECT_EQ(ball.CurrentGameId(), 0);
    EXPECT_TRUE(ball.shrinkCalls.empty());
    EXPECT_TRUE(ball.commands.empty());
    EXPECT_TRUE(::IsWindow(window));
    TearDownBall(ball);
}

TEST_F(Ball, ServesItsMessageMap) {
    TestBall ball;
    StartBall(ball);
    const HWND window = ball.GetHwnd();
    LRESULT result = -1;
    EXPECT_TRUE(ball.ProcessWindowMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0, result, 0));
    EXPECT_FALSE(ball.ProcessWindowMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0, result, 0));
    EXPECT_FALSE(ball.ProcessWindowMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0, result, 1)) << "another map id";
    ::SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(::IsWindow(window)) << "the system's close command never closes the ball";

    // The host's busy event keeps the ball hidden when it is asked to show.
    ::SendMessageW(window, g_uMsgSmallGlidePad, 1, 0);
    EXPECT_TRUE(::IsWindowVisible(window));
    const UniqueHandle busy(::CreateEventW(nullptr, TRUE, TRUE, L"ombrel{8ABB6B8B-C08D-4cb4-B289-4626AD20F5C9}"));
    ASSERT_TRUE(busy);
    ::SendMessageW(window, g_uMsgSmallGlidePad, 1, 0);
    EXPECT_FALSE(::IsWindowVisible(window));
    ::ResetEvent(busy.get());
    ::SendMessageW(window, g_uMsgSmallGlidePad, 1, 0);
    EXPECT_TRUE(::IsWindowVisible(window));

    TearDownBall(ball);
}

// Answers each replayed request with 10 + its place and notes the operation it named.
struct FakeBall {
    std::vector<std::wstring> seen;
    int Navigate(IBundle* in, IBundle* out, void*) {
        seen.emplace_back(in->GetString(L"#func#", L""));
        out->PutInt(L"answer", int(seen.size()));
        return 10 + int(seen.size());
    }
};

struct RecordingCallback final : suite::INavigateCallback {
    std::vector<std::pair<int, int>> completions;
    int releases = 0;
    void Complete(int result, IBundle* out) override { completions.emplace_back(result, out->GetInt(L"answer", -1)); }
    void Release() override { ++releases; }
};

TEST(NavigateQueue, ReplaysInArrivalOrderAndCompletesTheCallbacks) {
    FakeBall owner;
    RecordingCallback first, third;
    KBundle callersOut;
    {
        KAsynNavigateParamsMgr<FakeBall> queue(&owner);
        for (const auto& [name, callback] :
             {std::pair<const wchar_t*, suite::INavigateCallback*>{L"a", &first}, {L"b", nullptr}, {L"c", &third}}) {
            KBundle in;
            in.PutString(L"#func#", name);
            queue.Push(&in, &callersOut, callback);
        }
        EXPECT_TRUE(owner.seen.empty()) << "nothing runs before the replay";
        queue.Drain();
        EXPECT_EQ(queue.Size(), 0u);
    }
    EXPECT_EQ(owner.seen, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(first.completions, (std::vector<std::pair<int, int>>{{11, 1}}));
    EXPECT_EQ(third.completions, (std::vector<std::pair<int, int>>{{13, 3}}));
    EXPECT_EQ(first.releases, 1);
    EXPECT_EQ(third.releases, 1);
    EXPECT_FALSE(callersOut.HasKey(L"answer")) << "the callback gets the copy, never the caller's bundle";
}

TEST(NavigateQueue, ADroppedQueueReleasesItsCallbacksUncompleted) {
    FakeBall owner;
    RecordingCallback callback;
    {
        KAsynNavigateParamsMgr<FakeBall> queue(&owner);
        queue.Push(nullptr, nullptr, &callback);
    }
    EXPECT_TRUE(owner.seen.empty());
    EXPECT_TRUE(callback.completions.empty());
    EXPECT_EQ(callback.releases, 1);
}

TEST_F(Ball, KeepsNavigateRequestsUntilItsPageIsReady) {
    TestBall ball;
    RecordingCallback callback;
    KBundle in, out;
    EXPECT_EQ(ball.Navigate(&in, &out, &callback), 1);
    EXPECT_EQ(ball.Navigate(&in, &out, nullptr), 1);
    EXPECT_EQ(ball.QueuedNavigateCount(), 2u);
    StartBall(ball);
    EXPECT_EQ(ball.QueuedNavigateCount(), 0u);
    EXPECT_EQ(callback.completions.size(), 1u) << "replayed at page ready";
    EXPECT_EQ(callback.releases, 1);
    ball.Navigate(&in, &out, nullptr);
    EXPECT_EQ(ball.QueuedNavigateCount(), 0u) << "a ready page answers at once";
    TearDownBall(ball);
}

TEST_F(Ball, KeepsACommandUntilItsWindowExists) {
    TestBall ball;
    ball.PostCommandString(nullptr);
    EXPECT_EQ(ball.PendingCommand(), L"");
    ball.PostCommandString(L"/first");
    ball.PostCommandString(L"/second");
    EXPECT_EQ(ball.PendingCommand(), L"/second") << "the latest command waits";
    StartBall(ball);
    ball.PostCommandString(L"/third");
    ASSERT_TRUE(ball.Settle());
    EXPECT_EQ(ball.commands, std::vector<std::wstring>{L"/third"}) << "posted once the window exists";
    EXPECT_EQ(ball.PendingCommand(), L"/second");
    TearDownBall(ball);
}

TEST_F(Ball, AsksForTheEventSkinOnlyWithItsPackageAndTakesTipNoticesWhileItRuns) {
    TestBall ball;
    StartBall(ball);
    EXPECT_EQ(BallTipActionNotify(), ball.TipActionNotify());
    // Olympic mode's worker asks from a thread of its own and waits for the ball's thread.
    std::atomic<int> started = -1;
    std::thread worker([&] { started = ball.OlympicObserver()->OnStart(); });
    ASSERT_TRUE(PumpUntil([&] { return started != -1; }));
    worker.join();
    EXPECT_EQ(started, 0) << "without an \"olympic\" package the skin is not changed";
    EXPECT_NE(ball.CurrentSkinName(), L"olympic");

    TearDownBall(ball);
    EXPECT_EQ(BallTipActionNotify(), nullptr) << "a tip's notice finds no ball that has gone";
    EXPECT_EQ(ball.OlympicObserver()->OnRevert(), 0) << "no window: nothing runs";
}

}  // namespace

/*
 * Runs the game mode manager against the real IPC library, with the other parties played by Peer
 * objects in the same process. FireGame sends the event that starts or ends a game, CallGame calls
 * the manager's own methods, and each Peer keeps the last bag the manager sent it. The event's
 * effects are awaited with WaitFor, because a successful Fire doesn't mean the manager has
 * finished acting on it. The list parsers and start and end decisions are plain functions, checked
 * from tables. One test calls the manager's methods directly to see how they take null bags.
 */
#include "common/handle.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>

using namespace rz;
using rz::test::WaitFor;

namespace {

using BagSetup = std::function<void(pellix::IParamBag*)>;

class GameModel : public testing::Test {
protected:
    // The library is loaded by its full path before the interface is asked for. A failed assertion
    // here skips the test's body, so the tests may use GetIpcInterface without checking it.
    void SetUp() override {
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_NE(GetIpcInterface(), nullptr);
    }
};

// A bag made by the test and filled by `setup`.
struct Bag {
    // The default setup is an empty std::function, and calling that would throw, hence the check.
    explicit Bag(const BagSetup& setup = {}) {
        if (setup) setup(params.Bag());
    }
    pellix::IParamBag* operator->() const { return params.Bag(); }
    pellix::IParamBag* get() const { return params.Bag(); }
    KPellixParams params;
};

// Stands for another process's object: it records the last bag each method got and answers with
// the bag `reply` fills.
class Peer {
public:
    // Methods are registered before serving starts, so a caller can't reach the object while one
    // of them is still absent. The wrappers hold this pointer, so a Peer must stay where it was
    // built.
    Peer(const wchar_t* object, std::initializer_list<const wchar_t*> methods) : m_object(object) {
        pellix::IServer* server = GetIpcInterface();
        for (const wchar_t* method : methods) {
            server->RegisterMethod(object, method, PellixExecWrap<Peer>::Create(this, &Peer::Exec));
        }
        started = server->StartServing(object) == pellix::kOk;
    }
    // Withdraws the object while the members still exist, since the registered wrappers would
    // otherwise call into a destroyed Peer.
    ~Peer() { GetIpcInterface()->RemoveObject(m_object); }

    // Keeps the bag as text, so nothing here depends on how long the caller's bag lives. The reply
    // runs with m_lock held and must not call Last or Calls on the same Peer, because std::mutex
    // isn't recursive.
    int32_t Exec(pellix::IParamBag* in, pellix::IParamBag* out) {
        const std::lock_guard lock(m_lock);
        m_last = in ? in->ToText() : L"";
        ++m_calls;
        if (reply) reply(out);
        return 0;
    }
    [[nodiscard]] std::wstring Last() const {
        const std::lock_guard lock(m_lock);
        return m_last;
    }
    [[nodiscard]] int Calls() const {
        const std::lock_guard lock(m_lock);
        return m_calls;
    }
    // The value `name` of the last bag received.
    [[nodiscard]] int LastInt(const wchar_t* name) const {
        // The kept text is parsed back into a bag. A missing value reads as -7, which no test
        // expects, so it can't pass for a real 0 or 1.
        Bag bag;
        bag->Parse(Last().c_str());
        return bag->GetInt(name, -7);
    }
    [[nodiscard]] std::wstring LastText(const wchar_t* name) const {
        Bag bag;
        bag->Parse(Last().c_str());
        return bag->GetString(name, L"?");
    }

    bool started = false;
    // Set this only between calls: Exec reads it under m_lock, which an assignment from a test
    // doesn't take.
    BagSetup reply;

private:
    // Only the pointer is kept, so the name must outlive the Peer; the tests pass literals.
    const wchar_t* m_object;
    mutable std::mutex m_lock;
    std::wstring m_last;
    int m_calls = 0;
};

// Takes gid before tid, the order of the record's fields. Game(10, 7, 70, L"alpha") has pid 10,
// gid 7, tid 70 and the path C:\Games\alpha.exe.
GameWindowRecord Game(int pid, int gid, int tid, const wchar_t* name) {
    return {pid, std::wstring(L"C:\\Games\\") + name + L".exe", gid, tid, name, 1, 1};
}

// The call is built without an object name because an event is addressed to no single object. The
// result tells only whether the event was sent.
int FireGame(int gameMode, const std::vector<GameWindowRecord>& games) {
    KPellixIpcCall call(nullptr);
    call.SetInt(L"game_mode", gameMode);
    WriteGameWindowList(call.Input(), games);
    return call.Fire(KNoInterruptDef::kGameEvent);
}

// Copies the answer to out only when the call returns 0; after a failure out still holds what it
// held before. Tests that check for a missing key therefore pass a fresh Bag.
int CallGame(const wchar_t* method, const BagSetup& setup, Bag& out) {
    KPellixIpcCall call(kGameModelObject);
    if (setup) setup(call.Input());
    const int result = call.Call(method);
    if (result == 0) call.Output()->CopyTo(out.get());
    return result;
}

}  // namespace

// The list has no count: it runs from pid0 upwards and ends at the first index whose pid is
// missing, zero or not a number. With pid0 and pid2 set, only the first window is read.
TEST_F(GameModel, ReadsTheWindowListOfAnyBag) {
    const struct {
        const char* what;
        BagSetup setup;
        size_t count;
    } cases[] = {
        {"no keys", [](auto*) {}, 0},
        {"pid 0 ends the list", [](auto* b) { b->SetInt(L"pid0", 0), b->SetInt(L"pid1", 5); }, 0},
        {"a text pid ends the list", [](auto* b) { b->SetString(L"pid0", L"12"); }, 0},
        {"a gap ends the list", [](auto* b) { b->SetInt(L"pid0", 4), b->SetInt(L"pid2", 5); }, 1},
        {"values of another type read as defaults",
         [](auto* b) { b->SetInt(L"pid0", 4), b->SetInt(L"path0", 3), b->SetString(L"gid0", L"9"); }, 1},
    };
    for (const auto& c : cases) {
        Bag bag(c.setup);
        const std::vector<GameWindowRecord> games = ParseGameWindowList(bag.get());
        ASSERT_EQ(games.size(), c.count) << c.what;
        if (c.count) {
            // Both cases that yield a window set pid0 to 4 and give nothing else of the right
            // type, so one expected record serves for both.
            EXPECT_EQ(games[0], (GameWindowRecord{4, L"", 0, 0, L"", 0, 0})) << c.what;
        }
    }
    EXPECT_TRUE(ParseGameWindowList(nullptr).empty());

    const std::vector<GameWindowRecord> written = {Game(10, 7, 70, L"alpha"), Game(11, 8, 80, L"beta")};
    // Writing a list and reading it back must give equal records, which ties the key names of the
    // writer to those of the parser.
    Bag bag([&](auto* b) { WriteGameWindowList(b, written); });
    EXPECT_EQ(ParseGameWindowList(bag.get()), written);
}

// The count is only an upper limit. Reading also ends at the first index with none of its keys, so
// a count of 0x7FFFFFFF costs no more than the items really present.
TEST_F(GameModel, ReadsOptimisedItemsUpToTheFirstEmptyIndex) {
    const struct {
        const char* what;
        BagSetup setup;
        std::vector<GameOptItem> items;
    } cases[] = {
        {"no count", [](auto* b) { b->SetInt(L"data_type_0", 1); }, {}},
        {"count 0", [](auto* b) { b->SetInt(L"count", 0), b->SetInt(L"data_type_0", 1); }, {}},
        {"negative count", [](auto* b) { b->SetInt(L"count", -3), b->SetInt(L"data_type_0", 1); }, {}},
        {"a huge count stops at the first empty index",
         [](auto* b) {
             b->SetInt(L"count", 0x7FFFFFFF);
             b->SetInt(L"data_type_0", 3);
             b->SetString(L"mem_size_0", L"12345678901");
             b->SetString(L"pre_opt_use_mem_0", L"-5");
             b->SetString(L"display_name_0", L"cache");
             b->SetString(L"display_name_1", L"only a name");
             // Index 2 has no keys, so this item at index 3 is never reached. Index 1 still counts
             // as an item although it has only a name.
             b->SetInt(L"data_type_3", 9);
         },
         {{3, 12345678901, -5, L"cache"}, {0, 0, 0, L"only a name"}}},
        {"values of another type read as defaults",
         [](auto* b) {
             // Each key exists but holds the wrong type or unreadable text. The item is still
             // returned with every field at its default, so it is the presence of keys that makes
             // an item, not their values. Sizes are expected as text, which lets them exceed 32
             // bits.
             b->SetInt(L"count", 1);
             b->SetString(L"data_type_0", L"4");
             b->SetInt(L"mem_size_0", 77);
             b->SetString(L"pre_opt_use_mem_0", L"junk");
             b->SetInt(L"display_name_0", 1);
         },
         {{0, 0, 0, L""}}},
    };
    for (const auto& c : cases) {
        Bag bag(c.setup);
        EXPECT_EQ(ReadGameOptItems(bag.get()), c.items) << c.what;
    }
    EXPECT_TRUE(ReadGameOptItems(nullptr).empty());
}

// Game mode is entered only from outside it, with the ball shown and acceleration on. An end acts
// when game mode is on or the ball is shown, so a ball hidden during the game doesn't keep the
// mode from ending.
TEST_F(GameModel, DecidesWhatAStartAndAnEndDo) {
    const struct {
        bool inGameMode, ballShown, accelerate;
        GameStart start;
        bool endActs;
    } cases[] = {
        {false, true, true, GameStart::Enter, true},    {false, false, true, GameStart::PopOnly, false},
        {false, true, false, GameStart::PopOnly, true}, {false, false, false, GameStart::PopOnly, false},
        {true, true, true, GameStart::TimeOnly, true},  {true, false, true, GameStart::TimeOnly, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecideGameStart(c.inGameMode, c.ballShown, c.accelerate), c.start)
            << c.inGameMode << c.ballShown << c.accelerate;
        EXPECT_EQ(GameEndActs(c.inGameMode, c.ballShown), c.endActs) << c.inGameMode << c.ballShown;
    }
    EXPECT_EQ(GameRunSeconds(100, 160), 60);
    EXPECT_EQ(GameRunSeconds(160, 100), 60) << "an end before the start";
    // The true distance is 4294967295 seconds, which doesn't fit the result and is held at
    // INT32_MAX.
    EXPECT_EQ(GameRunSeconds(INT32_MIN, INT32_MAX), INT32_MAX);

    const GameWindowRecord current = Game(1, 7, 70, L"current");
    const std::vector<GameWindowRecord> withCurrent = {Game(2, 5, 50, L"other"), Game(3, 7, 71, L"same gid")};
    const std::vector<GameWindowRecord> without = {Game(2, 5, 50, L"other")};
    // The results are compared as pointers: the function returns the address of the current record
    // or of a list element, not a copy, so both must outlive the result. The match is by gid, as
    // the listed window with gid 7 has another pid and tid than the current one.
    EXPECT_EQ(ReportedGame(current, withCurrent), &current);
    EXPECT_EQ(ReportedGame(current, without), &without.front());
    // A blank current game matches no window here, so the first of the list is reported.
    EXPECT_EQ(ReportedGame(GameWindowRecord{}, withCurrent), &withCurrent.front());
    EXPECT_EQ(ReportedGame(current, {}), nullptr);
}

TEST_F(GameModel, RecordsAGameRunBetweenTheDetectionServicesStartAndEnd) {
    // The peers are declared before the manager, so they already serve when it first calls them
    // and are destroyed after it.
    Peer ball(L"KSmallGlidePad", {L"Navigate"});
    Peer speedup(L"KSpeedupIPCServer", {L"PopupGameModePop"});
    Peer detection(L"KFullScreenDetectPlugin", {L"QueryNoInterruptState"});
    ASSERT_TRUE(ball.started && speedup.started && detection.started);

    KSpdGameModelMgr mgr;
    mgr.Start();
    const std::vector<GameWindowRecord> games = {Game(10, 7, 70, L"alpha"), Game(11, 8, 80, L"beta")};
    ASSERT_EQ(FireGame(1, games), 0);
    // Waits for the pop as well as the mode, since the speed-up peer may be called after the mode
    // has changed. The ball's bag is read next without a wait of its own, so the ball has to be
    // told before the pop is shown.
    ASSERT_TRUE(WaitFor([&] { return mgr.InGameMode() && speedup.Calls() == 1; }));
    EXPECT_EQ(ball.LastText(L"cmd"), L"SetParam");
    EXPECT_EQ(ball.LastText(L"param"), L"SetGameMode:1");
    EXPECT_EQ(speedup.LastInt(L"from"), 10);
    EXPECT_EQ(speedup.LastInt(L"show"), 1);
    EXPECT_EQ(speedup.LastInt(L"gameid"), 8) << "the last window's game";
    // The current game is the first window of the event, alpha, while the pop above carried the
    // gid of the last one, beta.
    EXPECT_EQ(mgr.CurrentGame(), games[0]);

    Bag out;
    ASSERT_EQ(CallGame(L"GetGameModelStatus", {}, out), 0);
    EXPECT_EQ(out->GetInt(L"is_game_model", -7), 1);

    EXPECT_EQ(CallGame(
                  L"SetOpenedSpdUpWnd", [](auto* b) { b->SetInt(L"opened_spd_wnd", 3); }, out),
              0);
    EXPECT_TRUE(mgr.OpenedSpeedUpWindow());
    EXPECT_EQ(
        CallGame(
            L"SetShowInGameModelTipCloseAction", [](auto* b) { b->SetInt(L"in_gamemodel_tip_close_action", 5); }, out),
        0);
    EXPECT_EQ(mgr.TipCloseAction(), 5);
    EXPECT_EQ(CallGame(
                  L"SetShowInGameModelTipCloseAction", [](auto*) {}, out),
              0);
    EXPECT_EQ(mgr.TipCloseAction(), 2) << "a missing value stores 2";
    EXPECT_EQ(CallGame(
                  L"SetDoneSpeedUpStatus", [](auto* b) { b->SetInt(L"done_spd_status", 1); }, out),
              0);
    EXPECT_EQ(CallGame(
                  L"SetDoneSpeedUpStatus", [](auto* b) { b->SetInt(L"done_spd_status", 4); }, out),
              0);
    // The 1 and the 4 sent above are combined to 5; a later status doesn't replace an earlier one.
    EXPECT_EQ(mgr.DoneSpeedUpStatus(), 5u);

    // 4294967296 is one more than 32 bits can hold, so the size survives only if it stays text in
    // the bag and 64 bits wide in the item. The lambda is used again below, once game mode is off.
    const auto addOne = [](auto* b) {
        b->SetInt(L"count", 1);
        b->SetInt(L"data_type_0", 2);
        b->SetString(L"mem_size_0", L"4294967296");
        b->SetString(L"pre_opt_use_mem_0", L"1024");
        b->SetString(L"display_name_0", L"memory");
    };
    EXPECT_EQ(CallGame(L"AddGameModelOptInfo", addOne, out), 0);
    // An empty list is refused and stores nothing, so the count read next is still 1.
    EXPECT_NE(CallGame(
                  L"AddGameModelOptInfo", [](auto* b) { b->SetInt(L"count", 0); }, out),
              0);
    Bag count;
    ASSERT_EQ(CallGame(
                  L"GetGameModelOptCount", [](auto*) {}, count),
              0);
    // Counts the accepted calls, not the items inside them.
    EXPECT_EQ(count->GetInt(L"opt_times", -7), 1);
    Bag list;
    ASSERT_EQ(CallGame(
                  L"GetGameModelOptInfo", [](auto* b) { b->SetInt(L"index", 0); }, list),
              0);
    EXPECT_EQ(list->GetInt(L"count", -7), 1);
    EXPECT_STREQ(list->GetString(L"mem_size_0", L""), L"4294967296");
    EXPECT_STREQ(list->GetString(L"pre_opt_use_mem_0", L""), L"1024");
    EXPECT_EQ(ReadGameOptItems(list.get()), (std::vector<GameOptItem>{{2, 4294967296, 1024, L"memory"}}));
    // One past the end and a negative index are no errors: the call returns 0 but leaves out the
    // count key, which sets them apart from a stored entry.
    for (const int index : {1, -1}) {
        Bag none;
        ASSERT_EQ(CallGame(
                      L"GetGameModelOptInfo", [&](auto* b) { b->SetInt(L"index", index); }, none),
                  0);
        EXPECT_FALSE(none->Has(L"count")) << index;
    }

    // The current game while the detection service still lists it, else its first window.
    detection.reply = [&](auto* b) { WriteGameWindowList(b, {Game(20, 9, 90, L"gamma"), games[0]}); };
    // Gamma comes first in the reply, yet alpha is reported because its gid 7 is still listed. The
    // answer's softID is the record's tid, 70, and its gameID the gid, 7.
    Bag info;
    ASSERT_EQ(CallGame(L"GetGameInfo", {}, info), 0);
    EXPECT_EQ(info->GetInt(L"softID", -7), 70);
    EXPECT_STREQ(info->GetString(L"softname", L""), L"alpha");
    EXPECT_STREQ(info->GetString(L"softpath", L""), L"C:\\Games\\alpha.exe");
    EXPECT_EQ(info->GetInt(L"gameID", -7), 7);
    detection.reply = [&](auto* b) { WriteGameWindowList(b, {Game(20, 9, 90, L"gamma")}); };
    Bag first;
    ASSERT_EQ(CallGame(L"GetGameInfo", {}, first), 0);
    EXPECT_EQ(first->GetInt(L"softID", -7), 90);
    // With no reply set the peer answers with an unfilled bag. The call still returns 0 and only
    // the keys are missing.
    detection.reply = {};
    Bag nothing;
    ASSERT_EQ(CallGame(L"GetGameInfo", {}, nothing), 0);
    EXPECT_FALSE(nothing->Has(L"softID"));

    // The end event carries no windows. It must send the second pop, with show and gameid at 0,
    // and clear what the run had gathered: the current game, the opened window and the done
    // status.
    ASSERT_EQ(FireGame(0, {}), 0);
    ASSERT_TRUE(WaitFor([&] { return !mgr.InGameMode() && speedup.Calls() == 2; }));
    EXPECT_EQ(ball.LastText(L"param"), L"SetGameMode:0");
    EXPECT_EQ(speedup.LastInt(L"show"), 0);
    EXPECT_EQ(speedup.LastInt(L"gameid"), 0);
    EXPECT_EQ(mgr.CurrentGame(), GameWindowRecord{});
    EXPECT_FALSE(mgr.OpenedSpeedUpWindow());
    EXPECT_EQ(mgr.DoneSpeedUpStatus(), 0u);
    Bag time;
    ASSERT_EQ(CallGame(L"GetGameTime", {}, time), 0);
    // The run may last less than a second, so 0 is accepted, while a missing value would read as
    // -7 and fail.
    EXPECT_GE(time->GetInt(L"gamemode_time", -7), 0);

    // Outside game mode a game run records nothing.
    EXPECT_NE(CallGame(L"AddGameModelOptInfo", addOne, out), 0);
    // Unlike adding items, which is refused outside game mode, this returns 0 and simply leaves
    // the status as it was.
    EXPECT_EQ(CallGame(
                  L"SetDoneSpeedUpStatus", [](auto* b) { b->SetInt(L"done_spd_status", 8); }, out),
              0);
    EXPECT_EQ(mgr.DoneSpeedUpStatus(), 0u);
    Bag valid;
    ASSERT_EQ(CallGame(
                  L"IsModuleValidate", [](auto*) {}, valid),
              0);
    EXPECT_EQ(valid->GetInt(L"validate", -7), 0);

    // Stop takes the manager's object off the IPC server, so a call to it must now fail.
    mgr.Stop();
    EXPECT_NE(CallGame(L"GetGameModelStatus", {}, out), 0);
    // A restart serves again.
    mgr.Start();
    EXPECT_EQ(CallGame(L"GetGameModelStatus", {}, out), 0);
    mgr.Stop();
    ASSERT_EQ(FireGame(1, games), 0);
    EXPECT_FALSE(mgr.InGameMode()) << "the event is no longer heard";
}

TEST_F(GameModel, MissingBagsDoNothing) {
    KSpdGameModelMgr mgr;
    // Called directly on a manager that was never started, so no event or object is involved. No
    // peers exist in this test either, and game mode is entered although nobody answers the
    // manager's calls.
    mgr.OnGameNotify(1, {Game(10, 7, 70, L"alpha")});
    ASSERT_TRUE(mgr.InGameMode());
    Bag in([](auto* b) { b->SetInt(L"count", 1), b->SetInt(L"data_type_0", 1); });
    EXPECT_EQ(mgr.GetGameModelStatus(nullptr, nullptr), 0);
    EXPECT_EQ(mgr.SetOpenedSpdUpWnd(nullptr, nullptr), 0);
    EXPECT_EQ(mgr.SetShowInGameModelTipCloseAction(nullptr, nullptr), 0);
    EXPECT_EQ(mgr.GetGameInfo(nullptr, nullptr), 0);
    EXPECT_EQ(mgr.SetDoneSpeedUpStatus(nullptr, nullptr), 0);
    EXPECT_EQ(mgr.IsModuleValidate(in.get(), nullptr), 0);
    // The one method here that refuses a null input; the others take it and return 0.
    EXPECT_NE(mgr.AddGameModelOptInfo(nullptr, nullptr), 0);
    EXPECT_EQ(mgr.GetGameModelOptInfo(in.get(), nullptr), 0);
    EXPECT_EQ(mgr.GetGameModelOptCount(nullptr, in.get()), 0);
    EXPECT_EQ(mgr.GetGameTime(nullptr, nullptr), 0);
    EXPECT_EQ(mgr.TipCloseAction(), 2);
    // An event without a bag changes nothing.
    EXPECT_EQ(mgr.OnIpcEvent(KNoInterruptDef::kGameEvent, nullptr, 0), 0);
    EXPECT_TRUE(mgr.InGameMode());
}

TEST_F(GameModel, TellsAGameSceneByTheDetectionServicesEvent) {
    EXPECT_FALSE(IsGameSceneOn()) << "no detection service";
    // The constant that names the IPC event also names this Windows event. It is created unset and
    // with manual reset, so it stays set until ResetEvent and looking at it doesn't clear it. Its
    // mere existence must not count as a game scene.
    UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, KNoInterruptDef::kGameEvent));
    ASSERT_TRUE(event);
    EXPECT_FALSE(IsGameSceneOn());
    ::SetEvent(event.get());
    EXPECT_TRUE(IsGameSceneOn());
    ::ResetEvent(event.get());
    EXPECT_FALSE(IsGameSceneOn());
}

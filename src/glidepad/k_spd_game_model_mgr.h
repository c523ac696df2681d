// Game mode. The suite's detection service announces a game's start and end; the manager marks the
// ball and asks for the suite's game-mode pop, and serves the object "KSpdGameModelMgr" through
// which the speed-up components read and record the game run: which game runs, how long it ran and
// what was optimised. The manager starts it once and stops it at exit.
#pragma once

#include "glidepad/game_window_record.h"
#include "glidepad/k_no_interrupt_def.h"
#include "suite/pellix.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace rz {

inline constexpr wchar_t kGameModelObject[] = L"KSpdGameModelMgr";

// One item of an optimisation in a game run.
struct GameOptItem {
    int dataType = 0;
    int64_t memSize = 0;
    int64_t preOptUseMem = 0;
    std::wstring displayName;

    bool operator==(const GameOptItem&) const = default;
};

// The items of "AddGameModelOptInfo": "data_type_0", "mem_size_0" (decimal text),
// "pre_opt_use_mem_0" (decimal text), "display_name_0", then index 1 ..., up to "count" items or
// to the first index with none of the four keys. A value of another type reads as 0 or empty.
[[nodiscard]] std::vector<GameOptItem> ReadGameOptItems(pellix::IParamBag* in);
// The same keys, then "count".
void WriteGameOptItems(pellix::IParamBag* out, const std::vector<GameOptItem>& items);

// What a game start does.
enum class GameStart {
    TimeOnly,  // already in game mode
    Enter,     // marks the ball, pops and begins a game run
    PopOnly,   // the ball is hidden or game acceleration is off
};
[[nodiscard]] GameStart DecideGameStart(bool inGameMode, bool ballShown, bool gameAccelerate);
// Whether a game end does more than take the time.
[[nodiscard]] bool GameEndActs(bool inGameMode, bool ballShown);
// Seconds between start and end, whichever came first; at most the largest int.
[[nodiscard]] int GameRunSeconds(int32_t start, int32_t end);

// What the detection service answers about the present state.
struct NoInterruptState {
    int noint = 0;
    int fullscreen = 0;
    int playgame = 0;
    std::vector<GameWindowRecord> windows;
};

// Whether the detection service signals that a game scene is on; false when it runs none.
[[nodiscard]] bool IsGameSceneOn();

class KSpdGameModelMgr : public KNoInterruptDef::KGameNotify {
public:
    KSpdGameModelMgr() = default;
    KSpdGameModelMgr(const KSpdGameModelMgr&) = delete;
    KSpdGameModelMgr& operator=(const KSpdGameModelMgr&) = delete;
    ~KSpdGameModelMgr() override;

    // Serves the ten methods and subscribes the game event; nothing without the messaging library.
    void Start();
    // Stops serving and unsubscribes; returns once no method or event runs any more.
    void Stop();

    void OnGameNotify(int gameMode, const std::vector<GameWindowRecord>& games) override;

    [[nodiscard]] bool InGameMode() const { return m_inGameMode.load() != 0; }

    // The served methods. Each answers 0 unless said otherwise; those of a game run change nothing
    // outside game mode; a missing bag they use makes them do nothing.
    int32_t GetGameModelStatus(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t SetOpenedSpdUpWnd(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t SetShowInGameModelTipCloseAction(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t GetGameInfo(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t SetDoneSpeedUpStatus(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t IsModuleValidate(pellix::IParamBag* in, pellix::IParamBag* out);
    // -1 outside game mode or when no item was read.
    int32_t AddGameModelOptInfo(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t GetGameModelOptInfo(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t GetGameModelOptCount(pellix::IParamBag* in, pellix::IParamBag* out);
    int32_t GetGameTime(pellix::IParamBag* in, pellix::IParamBag* out);

    // What the speed-up components recorded in this game run.
    [[nodiscard]] bool OpenedSpeedUpWindow() const { return m_openedSpeedUpWnd.load() != 0; }
    [[nodiscard]] int TipCloseAction() const { return m_tipCloseAction.load(); }
    [[nodiscard]] uint32_t DoneSpeedUpStatus() const { return m_doneSpeedUpStatus.load(); }
    [[nodiscard]] GameWindowRecord CurrentGame() const;

    // Calls to other processes: the ball's game-mode state, the suite's game-mode pop and the
    // detection service's present state.
    static void SetBallGameMode(int on);
    static void PopupGameModePop(const std::vector<GameWindowRecord>& games, bool show);
    [[nodiscard]] static NoInterruptState QueryNoInterruptState();

private:
    void OnGameStart(const std::vector<GameWindowRecord>& games);
    void OnGameEnd(const std::vector<GameWindowRecord>& games);

    std::atomic<int> m_inGameMode{0};
    std::atomic<int> m_openedSpeedUpWnd{0};
    std::atomic<int> m_tipCloseAction{2};
    std::atomic<uint32_t> m_doneSpeedUpStatus{0};
    mutable std::mutex m_lock;
    GameWindowRecord m_currentGame;
    std::vector<std::vector<GameOptItem>> m_optLists;
    std::atomic<int32_t> m_startTime{0};
    std::atomic<int32_t> m_endTime{0};
    bool m_serving = false;
    bool m_subscribed = false;
};

}  // namespace rz

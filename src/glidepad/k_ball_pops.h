// The pops the ball asks the pop-control library for itself, the day's ball statistics and the
// desktop organiser's entry. None of it keeps state of a ball: each call reads and writes the
// settings and the libraries it names, on the ball's UI thread.
#pragma once

#include "common/tip_action_notify.h"
#include "glidepad/ball_startup_tips.h"
#include "suite/sorvane.h"
#include "weather/weather_records.h"

#include <cstdint>
#include <string>

class KBallPops {
public:
    // The pops the ball asks the pop-control library for itself; each answers true when the pop
    // may show, false without the library. `notify` is the ball's own, through which the pop
    // reports the user's choice.
    static bool ShowStartupWeatherTip(const KDayWeather& day, const KWeatherSignal& signal, int source, int noData,
                                      int timeoutSeconds, int showPinAnimation, int activeTrigger, int time,
                                      int festival);
    static bool ShowMemoryBigTipPop(int score, int64_t memorySize);
    static bool CheckNewStyleTip(ITipActionNotify* notify);
    static bool ShowOlympicTipPop(ITipActionNotify* notify);
    static bool ShowAutoChangeSkinTipPop(ITipActionNotify* notify, int edge, int timeoutSeconds);
    static bool ShowChangeSkinCompleteTipPop(int type);
    static bool ShowGirlTipPop();

    // The distinct weather words the start-up weather tip carried today; a new word is announced
    // to every window with g_uMsgFloatData.
    static void RecordWeatherKind(const std::wstring& word);
    // On the first call of a day: the day's statistics start again.
    static void ResetDailyBallStatistics();
    // The show counts of the optimisation pops, after the big-memory tip showed.
    static void RecordOptPopShown();
    static void RecordMemoryBigTipShown();

    // The game-mode service's game; false, with the record emptied, when it does not answer.
    static bool QueryGameInfo(rz::KGameInfo& info);
    // The page's "SqIsSpeedUp"; false without a page or when the call fails.
    [[nodiscard]] static bool IsPageSpeedingUp(HSQUIRRELVM vm);

    // The desktop organiser's entry: switched on, held back, the shell run by an administrator,
    // and its start.
    [[nodiscard]] static bool IsOrganizerEntryOn();
    [[nodiscard]] static bool IsOrganizerEntrySuppressed();
    [[nodiscard]] static bool IsShellAdministrator();
    static void StartDesktopOrganizer();
    [[nodiscard]] static std::wstring GetOrganizerStarterPath();
    // Starts the organiser's start-up program; false when it did not start or is not known.
    static bool RunOrganizerStarter();
};

// The decisions of the recommendation tips, as functions of what their probes found: where the
// card goes above the ball, how often it may come back, and whether it may show at all.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The card's place, and where its pointer goes: up (1) from below the ball, or down (0) onto it,
// at `tailX` from the card's left.
struct RcmdTipPlacement {
    RECT rect{};
    int tailUp = 0;
    int tailX = 0;
};

// The card of `width` x `height` centred above the ball (the ball's window less its margins), held
// inside the work area across; below the ball when there is no room above it.
[[nodiscard]] RcmdTipPlacement PlaceRcmdTip(const RECT& ballWindow, const RECT& margins, int width, int height,
                                            const RECT& workArea);

// The remote condition of the assistant's recommendations: at most `maxTimes` shows, `interval`
// days apart.
struct RcmdCondition {
    int maxTimes = 0;
    int interval = 0;
};
// A JSON object whose "max_times" and "interval" each hold a number as text (or a plain number);
// an absent member counts 0. Nothing when the text is not a JSON object.
[[nodiscard]] std::optional<RcmdCondition> ParseRcmdCondition(const std::wstring& text);

// How often a recommendation was shown, and when last (seconds since 1970); each is empty when it
// cannot be read.
struct RcmdShowCounters {
    std::optional<uint32_t> times;
    std::optional<uint64_t> timestamp;
};
// The recommendation tips' frequency rule. A first show (a counter missing) is allowed without the
// condition; otherwise the condition must be readable, the times below its maximum and at least
// `interval` whole days gone since the last.
[[nodiscard]] bool CanShow(const RcmdShowCounters& counters,
                           const std::function<std::optional<RcmdCondition>()>& condition, int64_t now);

// Why an assistant recommendation may not show; the checks run in this order.
enum class AssistRcmdRefusal {
    None,
    NotInstalled,   // no assistant settings program
    PetPanelShown,  // the pet panel is up (the pet recommendation only)
    OtherPet,       // a pet other than the classical role is active
    SwitchOff,      // the tip's own remote switch
    LittleMemory,   // not more physical memory than the tip needs
    Frequency,      // shown too often or too recently
    RcmdSwitchOff,  // the remote switch of the recommendations
    Unsupported,    // the machine cannot draw the assistant
};
inline constexpr int kClassicalPetId = 990001;

struct AssistRcmdProbes {
    std::function<bool()> settingInstalled;
    std::function<bool()> petPanelShown;
    std::function<int()> activePet;
    std::function<bool()> tipSwitch;
    std::function<uint64_t()> physicalMemory;
    std::function<bool()> frequency;
    std::function<bool()> rcmdSwitch;
    std::function<bool()> supported;
};
// Asks the probes in order, only as far as the answer needs them.
[[nodiscard]] AssistRcmdRefusal DecideAssistRcmdShow(bool checksPetPanel, uint64_t memoryAbove,
                                                     const AssistRcmdProbes& probes);
// The module-log line of a refusal.
[[nodiscard]] const wchar_t* AssistRcmdRefusalText(AssistRcmdRefusal refusal);

// Why the automatic speed-up recommendation may not show.
enum class AutoSpeedRefusal {
    None,
    AvoidPop,     // another program asks that nothing pops
    SwitchedOff,  // the setting turns the tip off
    TooSoon,      // fewer whole days than the interval since the last show
    Experiment,   // the user is not in the experiment's showing group
};
struct AutoSpeedFacts {
    bool avoidPop = false;
    int showSetting = 1;
    uint64_t lastShowTime = 0;  // 0: never shown
    int intervalDays = 7;
    int64_t now = 0;
};
// The experiment is asked last, and only its answer 1 lets the tip show.
[[nodiscard]] AutoSpeedRefusal DecideAutoSpeedShow(const AutoSpeedFacts& facts, const std::function<int()>& experiment);

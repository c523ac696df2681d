// The show rule of the assistant's recommendation tips, on this machine's real answers: the
// assistant's installation, the pets, the remote switches and condition, the memory, the show
// counters in the suite's registry key, and the assistant's environment checks.
#pragma once

#include "floattip/tips/rcmd_tip_rules.h"

#include <cstdint>

// What tells one assistant recommendation from the other.
struct AssistRcmdConfig {
    const wchar_t* tipName;
    // The show counters and the reset marker that another program writes, in the suite's key.
    const wchar_t* timesValue;
    const wchar_t* timestampValue;
    const wchar_t* resetValue;
    const wchar_t* tipSwitch;
    bool checksPetPanel;
    uint64_t memoryAbove;
    // The desktop-pet pop record's columns.
    int popType;
    int ver;
};

// The counters as stored now.
[[nodiscard]] RcmdShowCounters ReadAssistRcmdCounters(const AssistRcmdConfig& config);
// The frequency rule: a reset marker first restarts the counters at one show, now, and goes.
[[nodiscard]] bool AssistRcmdCanShow(const AssistRcmdConfig& config, int64_t now);
// One more show, now.
void CountAssistRcmdShow(const AssistRcmdConfig& config, int64_t now);
// The whole rule; each refusal is written to the module log, an unsupported machine also to the
// desktop-pet pop record.
[[nodiscard]] bool IsAssistRcmdTipCanShow(const AssistRcmdConfig& config);

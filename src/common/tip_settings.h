// The settings that the tips, the ball and the menu share: the writer side of the settings store,
// the ball's show, top-most and auto-hide settings, the active desktop pet, the daily tip
// counters and the ball's hide lock.
#pragma once

#include "common/win.h"

#include <map>
#include <string>

namespace rz {

// Settings of the store.
inline constexpr wchar_t kBallShowSetting[] = L"ombrel_glidepad_show";
inline constexpr wchar_t kTopmostSetting[] = L"ombrel_glidepad_topmost";
inline constexpr wchar_t kAutoHideSetting[] = L"ombrel_glidepad_autohide";
inline constexpr wchar_t kTipDateSetting[] = L"ombrel_glidepad_date_info";
inline constexpr wchar_t kTipCountSetting[] = L"ombrel_glidepad_last_today_tip_count";
inline constexpr wchar_t kLastTipNameSetting[] = L"ombrel_glidepad_last_tip_name";
inline constexpr wchar_t kLastTipTimeSetting[] = L"ombrel_glidepad_last_tip_time";
// The pet id answered when no pet is active.
inline constexpr int kDefaultPetId = 990001;

// Writes the setting `name` (REG_SZ "operation_" + name); false when the key cannot be opened or
// the write fails.
bool WriteOperationValue(const wchar_t* name, const wchar_t* text);
bool WriteOperationInt(const wchar_t* name, int value);

// The ball's show setting file: "data\glidepadsetting.ini" of the suite's install folder; empty
// without an install folder.
[[nodiscard]] std::wstring BallSettingFilePath();
// [common] "ombrel_glidepad_show" of that file; 1 when the file or the key is missing.
[[nodiscard]] int IsBallShowSetting();
// The setting `name` + "_tip" read as _wtoi reads it; `fallback` when it cannot be read.
[[nodiscard]] int ReadTipRegistryFlag(const wchar_t* name, int fallback);
// Stores the day's speed-up memory total as the 64-bit value 0.
bool ResetSpeedUpMemSize();
// The store settings; 1 when they cannot be read.
[[nodiscard]] int IsTopmostSetting();
[[nodiscard]] int IsAutoHideSetting();

// One pet of the pet list.
struct PetEntry {
    int groupId = 0;
    std::wstring petId;
    bool active = false;
};
// Parses the pet list into a map by group (a later element of a group replaces an earlier one);
// false when the text is not JSON. A root that is neither array nor object gives an empty map.
bool ParseActivePetId(const std::wstring& text, std::map<int, PetEntry>& pets);
// The id of the first active pet in group order; kDefaultPetId when none.
[[nodiscard]] int ActivePetIdOf(const std::map<int, PetEntry>& pets);
// The active pet of the user's pet list; kDefaultPetId when the list is missing, does not parse or
// has no active pet.
[[nodiscard]] int GetActivePetId();

// The day of the daily tip counters: year, month and day run together with no separators or
// leading zeros.
[[nodiscard]] std::wstring TipCounterDay(int year, int month, int day);
// Counts an admitted tip: the day's count goes up by one (starting at 1 on a new day), and the
// tip's name and `now` (seconds since 1970) are kept as the last tip.
void RecordTipCounters(const wchar_t* tipName, int64_t now);

// Locks (1) or unlocks (0) the ball against hiding itself for `source`, through the ball's IPC
// method "GetHideLockStatus".
void NotifyBallHideLock(int lock, const RECT& rect, const wchar_t* source);

// The all-users desktop folder ending in a backslash; empty when the shell gives none.
[[nodiscard]] std::wstring GetCommonDesktopFolder();

}  // namespace rz

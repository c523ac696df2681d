// Calls to the ball for code that must not depend on the ball object (the tips, the main menu, the
// weather windows): each reaches the ball's IPC object "KSmallGlidePad" synchronously and may run
// on any thread. Without the messaging library or without a running ball each call does nothing
// and the readers answer 0.
#pragma once

#include <functional>
#include <string>

namespace rz {

// The ball's "hide" status: 1 while it is shrunk into an edge.
[[nodiscard]] int GetBallHideStatus();
// The ball's "level" status.
[[nodiscard]] int GetBallLevel();
// Brings a shrunk ball out of its edge.
void RestoreBall();
// Allows (1) or forbids (0) the ball to shrink into an edge; `reason` names the asker.
void EnableBallShrink(int bEnable, const wchar_t* reason);
// Adds status mark `add` and removes mark `remove` of the ball (0: none) and hands it a weather
// icon index and the running game's id; game mode and the weather guide use it.
void ModifyBallStatus(int add, int remove, int weather, int gameid);
// Opens the big weather panel with `cmd`.
void CallOpenBigWeatherPanel(const wchar_t* cmd, int from);

// Looks a key up in a store: the key's text, or null when the store has no such key.
using ShareKeyLookup = std::function<const wchar_t*(const std::wstring& key)>;

// How many of "sharecontent1", "sharecontent2" ... are present without a gap, up to 255.
[[nodiscard]] int CountShareContent(const ShareKeyLookup& lookup);
// The text of one of those keys picked at random; empty when there is none. Reseeds the
// process-wide C random generator with the current time.
[[nodiscard]] std::wstring PickShareContent(const ShareKeyLookup& lookup);

}  // namespace rz

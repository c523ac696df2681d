// The decisions behind the automatic and festival skins, free of files and settings: whether the
// user has turned the automatic skin down, which festival
// skin wins, which animation the auto-change tip plays and whether the user's own skin comes back.
// Times are seconds since 1970; 0 means the clock could not be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rz {

// Whether the user moved away from the auto-change skin `held` after it was applied: the last
// auto-change skin applied is `held` and the last skin set (absent when never written) is
// another. An empty `held` is never rejected: it matches a missing record and would otherwise
// reject every skin for good once the user has picked any skin.
[[nodiscard]] bool IsRejected(const std::wstring& held, const std::wstring& lastAutoChange,
                              const std::optional<std::wstring>& userChanged);

// One festival candidate as the chooser sees it.
struct FestivalCandidate {
    std::wstring name;
    // Its package file exists.
    bool present = false;
    // The skin manager keeps its name (its logic id is supported).
    bool supported = false;
    int64_t begt = 0;
};

// The festival skin to offer: among the present, supported candidates that have begun, the one
// that began last, the later entry on a tie; the first candidate when none has begun or when
// the automatic skin was turned down. The end of the window is tested later, for the winner only.
[[nodiscard]] std::wstring ChooseFestivalSkin(const std::vector<FestivalCandidate>& candidates, int64_t now,
                                              bool rejected);

// The 1-based animation for a random number `r` (any non-negative value): the first position
// at which the running total of `weights` passes r modulo their sum. 1 when there is no weight
// to go by.
[[nodiscard]] int PickAnimByWeights(const std::vector<int>& weights, unsigned r);

// Whether the skin manager should put the user's last own skin `lastSkinId` back, with the skin
// now current, the auto-change skin, the last skin set (absent when never written) and whether
// the auto-change skin's window is closed.
[[nodiscard]] bool ShouldBacktrackSkin(const std::wstring& current, const std::wstring& lastSkinId,
                                       const std::wstring& autoSkin, const std::optional<std::wstring>& userChanged,
                                       bool outOfWindow);

// How long the auto-change tip stays, in seconds: the skin's own list entry's time-out when
// given (not 0), else longer for a season skin.
[[nodiscard]] int AutoSkinPopTimeout(std::optional<int> listedTimeout, bool seasonSkin);

}  // namespace rz

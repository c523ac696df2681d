/*
 * Answers the automatic skin's questions from arguments alone and keeps no state, so callers must
 * gather the settings, package facts and clock reading first. An unknown clock or a rejection
 * sends the festival choice to the first candidate, which is returned unfiltered.
 */
#include "glidepad/skin/auto_skin_rules.h"

#include <numeric>

namespace rz {

namespace {

constexpr int kSeasonSkinPopTimeout = 180;
constexpr int kOtherSkinPopTimeout = 90;

}  // namespace

bool IsRejected(const std::wstring& held, const std::wstring& lastAutoChange,
                const std::optional<std::wstring>& userChanged) {
    if (held.empty()) return false;
    return lastAutoChange == held && userChanged && *userChanged != held;
}

std::wstring ChooseFestivalSkin(const std::vector<FestivalCandidate>& candidates, int64_t now, bool rejected) {
    if (candidates.empty()) return {};
    std::wstring result = candidates.front().name;
    if (now == 0 || rejected) return result;
    int64_t best = 0;
    for (const auto& candidate : candidates) {
        // At now = 250, starts of 100, 200, 200 and 300 pick the third: 300 has not begun, and an
        // equal start replaces the earlier one.
        if (!candidate.present || !candidate.supported || now < candidate.begt || candidate.begt < best) continue;
        best = candidate.begt;
        result = candidate.name;
    }
    return result;
}

int PickAnimByWeights(const std::vector<int>& weights, unsigned r) {
    const int64_t sum = std::accumulate(weights.begin(), weights.end(), int64_t{0});
    if (sum <= 0) return 1;
    // The target runs from 1 to the sum, so a weight of 0 is not picked. Weights {1, 3} with r = 6
    // give target 3; the totals 1 and 4 choose animation 2.
    const int64_t target = int64_t(r % uint64_t(sum)) + 1;
    int64_t total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        total += weights[i];
        if (total >= target) return int(i) + 1;
    }
    return 1;
}

bool ShouldBacktrackSkin(const std::wstring& current, const std::wstring& lastSkinId, const std::wstring& autoSkin,
                         const std::optional<std::wstring>& userChanged, bool outOfWindow) {
    if (current != autoSkin) return current != lastSkinId;
    if (userChanged) return *userChanged == autoSkin && outOfWindow;
    return outOfWindow;
}

int AutoSkinPopTimeout(std::optional<int> listedTimeout, bool seasonSkin) {
    if (listedTimeout && *listedTimeout != 0) return *listedTimeout;
    return seasonSkin ? kSeasonSkinPopTimeout : kOtherSkinPopTimeout;
}

}  // namespace rz

/*
 * Checks the rules behind the automatic skin as plain functions: whether the user turned a skin
 * down, which festival to choose, which animation to play, when to restore the user's skin and how
 * long the tip stays. Time, random number and stored records all come in as arguments, so each
 * rule is a table of cases without files or registry. An absent record is an empty optional, which
 * the rules treat differently from a recorded name.
 */
#include "glidepad/skin/auto_skin_rules.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

constexpr int64_t kBegin = 1'700'000'000;

}  // namespace

// A refusal needs three things at once: the held skin is the one last applied automatically, the
// user's record exists, and it names another skin.
TEST(AutoSkinRules, RejectsOnlyASkinTheUserLeftAfterItWasApplied) {
    const std::optional<std::wstring> never;
    const struct {
        const char* what;
        const wchar_t* held;
        const wchar_t* lastAutoChange;
        std::optional<std::wstring> userChanged;
        bool rejected;
    } cases[] = {
        {"user moved away", L"spring", L"spring", L"glacier", true},
        {"still on it", L"spring", L"spring", L"spring", false},
        {"never set", L"spring", L"spring", never, false},
        {"another was applied", L"spring", L"autumn", L"glacier", false},
        {"nothing held yet", L"", L"", L"glacier", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRejected(c.held, c.lastAutoChange, c.userChanged), c.rejected) << c.what;
}

TEST(AutoSkinRules, ChoosesTheFestivalThatBeganLast) {
    // Leaves each candidate except future already begun, so the two that begin at kBegin + 10
    // would win on time alone and lose only through their flags.
    const int64_t now = kBegin + 100;
    const FestivalCandidate first{L"first", true, true, kBegin - 50};
    const FestivalCandidate later{L"later", true, true, kBegin};
    const FestivalCandidate tie{L"tie", true, true, kBegin};
    const FestivalCandidate future{L"future", true, true, now + 1};
    const FestivalCandidate missing{L"missing", false, true, kBegin + 10};
    const FestivalCandidate unsupported{L"unsupported", true, false, kBegin + 10};
    // The fallback is simply the first entry, unchecked: {future, missing} gives future although
    // it has not begun. The name alone therefore does not say that a skin may be applied.
    const struct {
        const char* what;
        std::vector<FestivalCandidate> candidates;
        int64_t now;
        bool rejected;
        const wchar_t* chosen;
    } cases[] = {
        {"began last wins", {first, later}, now, false, L"later"},
        {"order does not matter", {later, first}, now, false, L"later"},
        {"later entry wins a tie", {first, later, tie}, now, false, L"tie"},
        {"future, missing and unsupported skins wait", {first, future, missing, unsupported}, now, false, L"first"},
        {"none open gives the first", {future, missing}, now, false, L"future"},
        {"turned down gives the first", {first, later}, now, true, L"first"},
        {"no clock gives the first", {first, later}, 0, false, L"first"},
        {"no candidates", {}, now, false, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseFestivalSkin(c.candidates, c.now, c.rejected), c.chosen) << c.what;
}

// The results fit r modulo the sum of the weights, shared out in order. With {1, 0, 3} the
// remainder 0 gives animation 1 and 1 to 3 give animation 3, so r = 4 picks 1. A sum of zero falls
// back to animation 1.
TEST(AutoSkinRules, PicksTheAnimationByWeight) {
    const struct {
        const char* what;
        std::vector<int> weights;
        unsigned r;
        int anim;
    } cases[] = {
        {"skips a zero weight", {1, 0, 3}, 1, 3},
        {"first share", {1, 0, 3}, 4, 1},
        {"last share", {1, 0, 3}, 3, 3},
        {"all zero", {0, 0}, 7, 1},
        {"none", {}, 7, 1},
        {"large random number", {2, 2}, 4'000'000'003u, 2},
    };
    // 4'000'000'003 does not fit a signed int; taken as unsigned its remainder by 4 is 3, which
    // lies in the second share of {2, 2}.
    for (const auto& c : cases) EXPECT_EQ(PickAnimByWeights(c.weights, c.r), c.anim) << c.what;
}

// A skin that is neither the user's nor the automatic one is replaced whatever the window says.
// The automatic skin goes only once its window is closed, and stays even then if the user's record
// names a different skin.
TEST(AutoSkinRules, DecidesWhenTheUsersSkinComesBack) {
    const std::optional<std::wstring> never;
    const struct {
        const char* what;
        const wchar_t* current;
        std::optional<std::wstring> userChanged;
        bool outOfWindow;
        bool backtrack;
    } cases[] = {
        {"neither own nor automatic", L"glacier", L"glacier", false, true},
        {"the user's own", L"mine", L"mine", true, false},
        {"automatic, window closed", L"spring", L"spring", true, true},
        {"automatic, window open", L"spring", L"spring", false, false},
        {"automatic, later chosen by hand elsewhere", L"spring", L"glacier", true, false},
        {"automatic, never recorded, window closed", L"spring", never, true, true},
        {"automatic, never recorded, window open", L"spring", never, false, false},
    };
    for (const auto& c : cases) {
        // The user's own skin is "mine" and the automatic one "spring" in each case; only the
        // current skin, the record and the window vary.
        EXPECT_EQ(ShouldBacktrackSkin(c.current, L"mine", L"spring", c.userChanged, c.outOfWindow), c.backtrack)
            << c.what;
    }
}

TEST(AutoSkinRules, GivesTheTipItsTimeOut) {
    EXPECT_EQ(AutoSkinPopTimeout(std::nullopt, false), 90);
    EXPECT_EQ(AutoSkinPopTimeout(std::nullopt, true), 180);
    // A listed 0 counts as no value, so the season default of 180 applies.
    EXPECT_EQ(AutoSkinPopTimeout(0, true), 180);
    EXPECT_EQ(AutoSkinPopTimeout(30, true), 30);
}

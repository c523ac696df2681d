/*
 * Runs KAutoSkinChanger against real skin packages, a config.ini list and registry values, with
 * the clock passed in as a number. Each start builds a fresh chooser, so what one run hands to the
 * next must travel through the registry settings or the skin folder. A test writes packages and
 * the list first, starts the chooser, reads its public fields, then reports skin changes back to
 * it and starts again at a later time. The catalog callbacks read the fixture's own sets, which
 * lets a test change the answers while a chooser is running.
 */
#include "glidepad/skin/auto_skin_changer.h"

#include "common/glidepad_settings.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "support/package_writer.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using namespace rz;
using rz::test::RegistryScratch;
using rz::test::ScratchFolder;

namespace {

constexpr int64_t kDay = 86'400;
// Christmas week, 2026.
constexpr int64_t kXmasBegin = 1'766'448'000;
constexpr int64_t kXmasEnd = kXmasBegin + 7 * kDay;
// Begins 30 days before the Christmas window, so both windows are open during it and the begin
// time has to decide between them.
constexpr int64_t kWinterBegin = kXmasBegin - 30 * kDay;

// SetUp clears exactly these values. A setting left out of the list would carry over whatever the
// registry already held.
const wchar_t* const kSettings[] = {
    ball_setting::kAutoSkinUserChanged,
    ball_setting::kAutoSkinLastChange,
    ball_setting::kAutoSkinTipShowed,
    ball_setting::kAutoSkinTipNoLongerShow,
};

// Builds one section titled with the skin's name. The text ends in a line break, so a caller can
// append further keys to the same section, as the first test does with showguidepop.
std::wstring Window(const wchar_t* name, int64_t begt, int64_t endt) {
    return Format(L"[%s]\r\nbegt=%lld\r\nendt=%lld\r\n", name, (long long)begt, (long long)endt);
}

// One skin folder with its packages and list, and the settings store emptied of the automatic
// skin's records.
class AutoSkinChangerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registry.CreateKey(HKEY_LOCAL_MACHINE, kSuiteRegistryKey));
        for (const wchar_t* name : kSettings) {
            const std::wstring value = std::wstring(kOperationValuePrefix) + name;
            registry.Remove(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, value);
            registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, value);
        }
    }

    // skinSection holds complete "key=value" lines, since it lands directly after the [skin]
    // header. A failed ASSERT_TRUE in here leaves only this helper; the test itself runs on.
    void Package(const std::wstring& name, const std::string& skinSection = "") {
        const std::string config = "\xEF\xBB\xBF[common]\r\nname=" + WideToUtf8(name) + "\r\n[skin]\r\n" + skinSection;
        ASSERT_TRUE(test::WritePackage(folder / (name + L".skin"), {{L"config", config}}));
    }

    // config.ini as the skin list is stored, UTF-16 with its byte-order mark.
    void List(const std::wstring& text) {
        std::string bytes = "\xFF\xFE";
        // Copies each character's two bytes as they lie in memory, low byte first, which is the
        // order the FF FE mark announces: 'x' becomes 78 00.
        for (const wchar_t c : text) bytes.append(reinterpret_cast<const char*>(&c), sizeof c);
        folder.Put(L"config.ini", bytes);
    }

    void Set(const wchar_t* setting, const std::wstring& text) {
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey,
                                       kOperationValuePrefix + std::wstring(setting), text));
    }

    // The preset text is what a test sees when the read stores nothing, so a missing value cannot
    // be mistaken for an empty one.
    [[nodiscard]] std::wstring Setting(const wchar_t* setting) const {
        std::wstring text = L"(absent)";
        ReadOperationValue(setting, text);
        return text;
    }

    // One start of the module: a new chooser evaluated at `now` with `current` first in the history.
    std::unique_ptr<KAutoSkinChanger> Start(const wchar_t* current, int64_t now) {
        // The callbacks capture the fixture, not copies of its sets, so an insert made after Start
        // still changes the answers. The chooser must therefore not outlive the fixture.
        AutoSkinCatalog catalog;
        // Resolving to "default" instead of the name itself is how a skin is marked as one whose
        // logic is not supported.
        catalog.resolveSkinName = [this](const std::wstring& name) {
            return unsupported.count(name) ? std::wstring(L"default") : name;
        };
        catalog.isSeasonSkin = [this](const std::wstring& name) { return season.count(name) > 0; };
        catalog.listedPopTimeout = [this](const std::wstring& name) -> std::optional<int> {
            const auto found = listedTimeouts.find(name);
            if (found == listedTimeouts.end()) return std::nullopt;
            return found->second;
        };
        auto changer = std::make_unique<KAutoSkinChanger>(std::move(catalog));
        changer->Init((folder / L"config.ini").c_str(), folder.path().c_str(), current, now);
        return changer;
    }

    ScratchFolder folder;
    RegistryScratch registry;
    // Names that resolve to "default" although their package may exist.
    std::set<std::wstring> unsupported;
    std::set<std::wstring> season;
    // Pop-up time-outs by skin name; a name not in the map is reported as nullopt, which differs
    // from a listed 0.
    std::map<std::wstring, int> listedTimeouts;
};

}  // namespace

TEST_F(AutoSkinChangerTest, AFestivalWindowAppliesItsSkinAndGivesTheUsersOwnBack) {
    Package(L"mine");
    Package(L"winter");
    Package(L"xmas", "rand_anim1=1\r\nrand_anim2=0\r\nrand_anim3=3\r\nrand_result_tail=2\r\n");
    List(L"[autochange1]\r\nname0=winter\r\nname1=xmas\r\n" + Window(L"winter", kWinterBegin, kXmasEnd + 60 * kDay) +
         Window(L"xmas", kXmasBegin, kXmasEnd) + L"showguidepop=0\r\n");

    // Christmas Eve: the festival that began last is offered and applied in place of the user's skin.
    auto run = Start(L"mine", kXmasBegin + kDay);
    // Stores the skin to return to before the festival skin replaces it. The value outlives this
    // chooser: the run after the festival reads "mine" back.
    run->WriteLastSkinId(L"mine");
    EXPECT_EQ(run->GetAutoChangeSkin(), L"xmas");
    EXPECT_EQ(run->available, 1);
    EXPECT_EQ(run->outOfWindow, 0);
    EXPECT_EQ(run->showGuidePop, 0);
    // The list does not mention guidepopshowanim, so 1 is the default here, while showGuidePop is
    // 0 because the xmas section says so.
    EXPECT_EQ(run->guidePopShowAnim, 1);
    // The second argument is 1 for an automatic change and 0 for one made by the user.
    EXPECT_EQ(run->OnSkinChanged(L"xmas", 1), 1);
    EXPECT_EQ(run->GetCurrentSkinId(), L"xmas");
    EXPECT_EQ(run->appliedThisRun, 1);
    EXPECT_EQ(Setting(ball_setting::kAutoSkinLastChange), L"xmas");
    // An automatic change writes the same name to both records. A later difference between them is
    // what shows that the user moved away.
    EXPECT_EQ(Setting(ball_setting::kAutoSkinUserChanged), L"xmas");
    EXPECT_FALSE(run->ShouldBacktrack());
    // The tip's animations come from the worn skin.
    EXPECT_EQ(run->animWeights, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(run->resultTail, 2);
    // The pick is random, so only the impossible result can be checked. Animations count from 1,
    // which makes the middle weight that of animation 2.
    run->PickRandomAnim();
    EXPECT_NE(run->chosenAnim, 2) << "a weight of 0 is never chosen";

    // A later start still inside the window keeps the festival skin.
    run = Start(L"xmas", kXmasEnd);
    // The end second still belongs to the window; one second later it is closed.
    EXPECT_EQ(run->GetAutoChangeSkin(), L"xmas");
    EXPECT_EQ(run->available, 1);
    EXPECT_FALSE(run->ShouldBacktrack());

    // After the festival the user's own skin comes back.
    run = Start(L"xmas", kXmasEnd + 1);
    // The choice goes by begin time, so the ended xmas still beats winter, although winter's
    // window stays open for 60 more days. The result is a closed window and a return to the user's
    // skin, not a switch to winter.
    EXPECT_EQ(run->GetAutoChangeSkin(), L"xmas");
    EXPECT_EQ(run->available, 0);
    EXPECT_EQ(run->outOfWindow, 1);
    EXPECT_EQ(run->beforeBegin, 0);
    EXPECT_TRUE(run->ShouldBacktrack());
    EXPECT_EQ(run->ReadLastSkinId(), L"mine");
    // In an ini file the line break would end the value and turn the rest into a section header.
    run->WriteLastSkinId(L"other\r\n[forged]");
    EXPECT_EQ(run->ReadLastSkinId(), L"mine") << "a name with a line break is not written";
}

TEST_F(AutoSkinChangerTest, TheUsersChoiceWinsOverAFestival) {
    Package(L"winter");
    Package(L"xmas");
    Package(L"glacier");
    List(L"[autochange1]\r\nname0=winter\r\nname1=xmas\r\n" + Window(L"winter", kWinterBegin, kXmasEnd) +
         Window(L"xmas", kXmasBegin, kXmasEnd));

    // A skin the user chose before any festival does not stop the first offer.
    Set(ball_setting::kAutoSkinUserChanged, L"glacier");
    // No automatic change is recorded yet, so "glacier" in the user's record cannot count as
    // leaving xmas.
    auto run = Start(L"glacier", kXmasBegin + kDay);
    EXPECT_EQ(run->GetAutoChangeSkin(), L"xmas");
    EXPECT_EQ(run->available, 1);
    EXPECT_EQ(run->OnSkinChanged(L"xmas", 1), 1);

    // The user goes back to a skin of their own during the festival.
    run->WriteLastSkinId(L"glacier");
    // The offer is withdrawn at once, within the same run. The last automatic change stays xmas
    // while the user's record becomes glacier, and that pair is the refusal the next start finds.
    EXPECT_EQ(run->OnSkinChanged(L"glacier", 0), 0);
    EXPECT_EQ(run->available, 0);
    EXPECT_EQ(Setting(ball_setting::kAutoSkinUserChanged), L"glacier");
    EXPECT_FALSE(run->ShouldBacktrack());
    // Choosing the festival skin by hand records nothing new.
    EXPECT_EQ(run->OnSkinChanged(L"xmas", 0), 1);
    // Had xmas been written here, both records would match again and the refusal would be lost.
    EXPECT_EQ(Setting(ball_setting::kAutoSkinUserChanged), L"glacier");
    EXPECT_EQ(run->OnSkinChanged(L"glacier", 0), 0);

    // At the next start the festival is turned down.
    run = Start(L"glacier", kXmasBegin + 2 * kDay);
    // The festival skin is still named after a refusal; only available tells that it must not be
    // applied.
    EXPECT_EQ(run->GetAutoChangeSkin(), L"xmas");
    EXPECT_EQ(run->available, 0);
    EXPECT_FALSE(run->ShouldBacktrack());
}

TEST_F(AutoSkinChangerTest, OffersASingleSkinOnlyInsideItsWindow) {
    Package(L"spring");
    // The single-skin form keeps the name and its window together in [autochange], without a
    // numbered list or a section per skin.
    List(L"[autochange]\r\nskin=spring\r\nbegt=" + std::to_wstring(kXmasBegin) + L"\r\nendt=" +
         std::to_wstring(kXmasEnd) + L"\r\nguidepopshowanim=0\r\n");
    // A time of 0 lies before any real begin, so a missing clock gives the same flags as a
    // festival that has not begun.
    const struct {
        const char* what;
        int64_t now;
        int available, outOfWindow, beforeBegin;
    } cases[] = {
        {"not begun", kXmasBegin - 1, 0, 1, 1},
        {"open", kXmasBegin, 1, 0, 0},
        {"ended", kXmasEnd + 1, 0, 1, 0},
        {"no clock", 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        const auto run = Start(L"default", c.now);
        EXPECT_EQ(run->GetAutoChangeSkin(), L"spring") << c.what;
        EXPECT_EQ(run->available, c.available) << c.what;
        EXPECT_EQ(run->outOfWindow, c.outOfWindow) << c.what;
        EXPECT_EQ(run->beforeBegin, c.beforeBegin) << c.what;
        EXPECT_EQ(run->guidePopShowAnim, 0) << c.what;
        EXPECT_EQ(run->chosenAnim, 0) << c.what << ": the default skin has no animations";
    }
}

// The time lies inside the window in each case, so available 0 together with outOfWindow 0 means
// the skin itself was the obstacle.
TEST_F(AutoSkinChangerTest, OffersNothingItCannotShow) {
    const int64_t now = kXmasBegin + kDay;
    const std::wstring window = L"begt=" + std::to_wstring(kXmasBegin) + L"\r\nendt=" + std::to_wstring(kXmasEnd);
    // pendant has a package, so only its unsupported logic can rule it out. spring has one too, so
    // the path sub\..\spring would lead to a real file and the name itself must be refused.
    Package(L"pendant");
    Package(L"spring");
    unsupported.insert(L"pendant");
    const struct {
        const char* what;
        std::wstring list;
    } cases[] = {
        {"no list", L""},
        {"no package", L"[autochange]\r\nskin=missing\r\n" + window},
        {"unsupported logic", L"[autochange]\r\nskin=pendant\r\n" + window},
        {"a name leaving the folder", L"[autochange]\r\nskin=sub\\..\\spring\r\n" + window},
    };
    for (const auto& c : cases) {
        // An empty text stands for no config.ini at all, not for an empty file.
        if (c.list.empty()) {
            ::DeleteFileW((folder / L"config.ini").c_str());
        } else {
            List(c.list);
        }
        const auto run = Start(L"mine", now);
        EXPECT_EQ(run->available, 0) << c.what;
        EXPECT_EQ(run->outOfWindow, 0) << c.what;
        EXPECT_EQ(run->showGuidePop, 1) << c.what;
    }
}

TEST_F(AutoSkinChangerTest, AnswersTheTipsQuestions) {
    Package(L"spring");
    List(L"[autochange]\r\nskin=spring\r\n");
    auto run = Start(L"", kXmasBegin);
    EXPECT_FALSE(run->IsTipShowed());
    // Set after the start, so the following answers show that the settings are read at the time of
    // the question. The different case must still match spring.
    Set(ball_setting::kAutoSkinTipShowed, L"SPRING");
    Set(ball_setting::kAutoSkinTipNoLongerShow, L"autumn");
    EXPECT_TRUE(run->IsTipShowed());
    // The record names a skin and is not a plain switch: one for autumn does not silence spring.
    EXPECT_FALSE(run->IsTipNoLongerShow());

    EXPECT_FALSE(run->IsAutoChangeSkinKnown());
    // The time-out goes from 90 for an unknown skin to 180 for a season skin, and a listed value,
    // 45 below, goes before both.
    EXPECT_EQ(run->GetAutoSkinPopTimeout(), 90);
    season.insert(L"spring");
    EXPECT_TRUE(run->IsAutoChangeSkinKnown());
    EXPECT_EQ(run->GetAutoSkinPopTimeout(), 180);
    listedTimeouts[L"spring"] = 45;
    EXPECT_EQ(run->GetAutoSkinPopTimeout(), 45);

    EXPECT_FALSE(run->IsSpringFixed());
    ::WritePrivateProfileStringW(L"refix", L"qemspring", L"1", (folder / L"user.ini").c_str());
    // The same chooser changes its answer after the write, so user.ini is consulted again at the
    // call.
    EXPECT_TRUE(run->IsSpringFixed());
}

/*
 * Checks KShrinWelkery, which holds the listed looks, the current one with its package, and the
 * history of choices. The fixture writes the list as a UTF-16 ini file before the object is made,
 * because the constructor already reads it. Choices are then followed along three paths: the
 * object's own state, the observer and the history file. A look must be listed to become current
 * and must have a package, apart from "default".
 */
#include "glidepad/skin/shrin_welkery.h"

#include "common/ini/ini_file.h"
#include "skin_fixture.h"

#include <gtest/gtest.h>

using skin_test::SkinFolder;

namespace {

// Keeps just the announcements of a change. ApplyShrinkSkinChange is part of the interface and is
// left without effect.
class LookObserver final : public IShrinkSkin {
public:
    void OnShrinkSkinChanged(const wchar_t* name) override { names.push_back(name); }
    void ApplyShrinkSkinChange(const wchar_t*) override {}
    std::vector<std::wstring> names;
};

// section2 is used only inside the second loop, so its null default is never passed on while
// values2 is empty.
bool WriteUtf16Ini(const std::wstring& path, const wchar_t* section,
                   std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values,
                   const wchar_t* section2 = nullptr,
                   std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values2 = {}) {
    KIniFile ini;
    for (const auto& [key, value] : values) ini.SetString(section, key, value);
    for (const auto& [key, value] : values2) ini.SetString(section2, key, value);
    return ini.SaveFile(path.c_str(), rz::ini::kIniUtf16);
}

// Reads item0, item1 and so on up to the first missing or empty one, so a gap in the numbering
// hides whatever follows it. A missing file gives an empty list.
std::vector<std::wstring> HistoryFile(const SkinFolder& folder) {
    KIniFile ini;
    ini.LoadFile((folder.skinDir() + L"shrink_skin_history.ini").c_str(), rz::ini::kIniUtf16);
    std::vector<std::wstring> names;
    for (int i = 0; *ini.GetString(L"history2", L"item" + std::to_wstring(i)); ++i)
        names.push_back(ini.GetString(L"history2", L"item" + std::to_wstring(i)));
    return names;
}

class ShrinWelkeryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names belong to looks by item number: item1 pairs wenduji with its title, and item2 has
        // neither a title nor a package.
        ASSERT_TRUE(WriteUtf16Ini(folder.skinDir() + L"shrink_skin_config.ini", L"skin_item",
                                  {{L"item0", L"default"}, {L"item1", L"wenduji"}, {L"item2", L"nopackage"}},
                                  L"skin_name", {{L"item0", L"默认"}, {L"item1", L"温度计"}}));
        ASSERT_TRUE(folder.AddPackage(L"wenduji", "[common]\r\nname=wenduji\r\n"));
        ASSERT_TRUE(folder.AddPackage(L"unlisted", ""));
    }
    SkinFolder folder;
};

}  // namespace

TEST_F(ShrinWelkeryTest, ChoosesListedLooksAndRemembersThem) {
    KShrinWelkery looks(folder.moduleDir());
    EXPECT_EQ(looks.GetCurrentSkin(), L"default");
    // nopackage is counted as well: the list is taken as written, and the package matters only
    // when a look is chosen.
    EXPECT_EQ(looks.looks().size(), 3u);
    EXPECT_EQ(looks.looks()[1].second, L"温度计");
    LookObserver observer;
    looks.AddObserver(&observer);

    // Unknown, unlisted or without a package: nothing changes and nobody hears.
    for (const wchar_t* id : {static_cast<const wchar_t*>(nullptr), L"unlisted", L"nopackage", L"Wenduji"})
        looks.SetCurrentSkin(id);
    // "Wenduji" was refused too, although its package file would be found on a file system that
    // ignores case. Ids are compared letter for letter.
    EXPECT_EQ(looks.GetCurrentSkin(), L"default");
    EXPECT_TRUE(observer.names.empty());

    looks.SetCurrentSkin(L"wenduji");
    EXPECT_EQ(looks.GetCurrentSkin(), L"wenduji");
    std::string bytes;
    EXPECT_EQ(looks.package().ReadStream(L"config", bytes), S_OK);
    // "default" has no package: it becomes current and the package closes.
    looks.SetCurrentSkin(L"default");
    EXPECT_NE(looks.package().ReadStream(L"config", bytes), S_OK);
    EXPECT_EQ(observer.names, (std::vector<std::wstring>{L"wenduji", L"default"}));
    // The latest choice stands first, and choosing "default" again left no second entry for it.
    EXPECT_EQ(HistoryFile(folder), (std::vector<std::wstring>{L"default", L"wenduji"}));

    KShrinWelkery restarted(folder.moduleDir());
    EXPECT_EQ(restarted.GetCurrentSkin(), L"default");
    EXPECT_EQ(restarted.history(), (std::vector<std::wstring>{L"default", L"wenduji"}));
}

TEST_F(ShrinWelkeryTest, KeepsAnOlderRepeatUntilThatLookIsChosen) {
    ASSERT_TRUE(WriteUtf16Ini(folder.skinDir() + L"shrink_skin_history.ini", L"history2",
                              {{L"item0", L"wenduji"}, {L"item1", L"default"}, {L"item2", L"wenduji"}}));
    KShrinWelkery looks(folder.moduleDir());
    // Loading does not weed out repeats.
    EXPECT_EQ(looks.history(), (std::vector<std::wstring>{L"wenduji", L"default", L"wenduji"}));
    looks.SetCurrentSkin(L"default");
    // "default" moves from second place to the front, and both entries of wenduji keep their order
    // behind it.
    EXPECT_EQ(HistoryFile(folder), (std::vector<std::wstring>{L"default", L"wenduji", L"wenduji"}));
    looks.SetCurrentSkin(L"wenduji");
    // Choosing wenduji takes out its first entry and puts it in front. From default, wenduji,
    // wenduji this gives wenduji, default, wenduji, so one repeat remains.
    EXPECT_EQ(HistoryFile(folder), (std::vector<std::wstring>{L"wenduji", L"default", L"wenduji"}));
}

#include "glidepad/skin/skin_rules.h"

#include <gtest/gtest.h>

TEST(SkinRules, GivesPackagesOnlyToPlainNames) {
    const struct {
        const wchar_t* name;
        const wchar_t* path;
    } cases[] = {
        {L"glacier", L"C:\\m\\data\\floatskin\\glacier.skin"},
        {L"..", L"C:\\m\\data\\floatskin\\...skin"},
        {L"..\\..\\evil", L""},
        {L"sub/evil", L""},
        {L"C:evil", L""},
        {L"file.skin:stream", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetSkinFilePath(L"C:\\m\\", c.name), c.path) << c.name;
}

TEST(SkinRules, KnowsTheLogicsAndTheNamesNeverFetched) {
    for (const wchar_t* id : {L"defalut_logic", L"pendant_logic", L"snet_logic", L"pendant_layer_logic"})
        EXPECT_TRUE(IsKnownLogicId(id)) << id;
    for (const wchar_t* id : {L"", L"default_logic", L"Snet_logic", L"unkownId"})
        EXPECT_FALSE(IsKnownLogicId(id)) << id;
    for (const wchar_t* name : {L"", L"default", L"snet", L"defaultball", L"singleball", L"weatherball"})
        EXPECT_TRUE(IsNeverDownloaded(name)) << name;
    for (const wchar_t* name : {L"glacier", L"Default"}) EXPECT_FALSE(IsNeverDownloaded(name)) << name;
}

TEST(SkinRules, PlacesNowAgainstTheWindow) {
    const struct {
        const char* what;
        int64_t now, begt, endt;
        int outOfWindow, beforeBegin;
    } cases[] = {
        {"inside", 500, 100, 1000, 0, 0},
        {"on the first second", 100, 100, 1000, 0, 0},
        {"on the last second", 1000, 100, 1000, 0, 0},
        {"before", 50, 100, 1000, 1, 1},
        {"after", 1001, 100, 1000, 1, 0},
        {"no window given", 500, 0, 0, 1, 0},
        {"time unknown", 0, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        const SkinWindow window = ClassifySkinWindow(c.now, c.begt, c.endt);
        EXPECT_EQ(window.outOfWindow, c.outOfWindow) << c.what;
        EXPECT_EQ(window.beforeBegin, c.beforeBegin) << c.what;
    }
}

TEST(SkinRules, ListsFestivalOnlySkinsWhileTheChooserShowsThem) {
    const struct {
        const char* what;
        const wchar_t* keepskin;
        AutoSkinView chooser;
        bool listed;
    } cases[] = {
        {"festival only, no chooser skin", L"0", {}, false},
        {"festival only, another chooser skin", L"0", {L"spring", 0, 0}, false},
        {"festival only, chooser skin in window", L"0", {L"glacier", 0, 0}, true},
        {"festival only, chooser skin ended", L"0", {L"glacier", 1, 0}, false},
        {"festival only, chooser skin not begun", L"0", {L"glacier", 1, 1}, false},
        {"kept, no chooser skin", L"1", {}, true},
        {"kept, not given", L"", {L"glacier", 1, 0}, true},
        {"kept, chooser skin not begun", L"1", {L"glacier", 1, 1}, false},
        {"kept, another skin not begun", L"1", {L"spring", 1, 1}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsListedForAutoSkin(L"glacier", c.keepskin, c.chooser), c.listed) << c.what;
}

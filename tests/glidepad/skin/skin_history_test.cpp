#include "glidepad/skin/skin_history.h"

#include "common/ini/ini_file.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

namespace {

std::wstring Item(const std::wstring& path, int i) {
    KIniFile ini;
    ini.LoadFile(path.c_str(), rz::ini::kIniAnsi);
    return ini.GetString(L"history2", L"item" + std::to_wstring(i), L"(missing)");
}

}  // namespace

TEST(SkinHistory, MovesAChosenNameToTheFrontAndKeepsTheFile) {
    rz::test::ScratchFolder scratch;
    // Nobody creates the skin folder before the first choice.
    const std::wstring path = scratch / L"data\\floatskin\\user.ini";
    KSkinHistory history;
    history.Load(path);
    for (const wchar_t* name : {L"e", L"d", L"c", L"b", L"a"}) history.Add(name);
    KIniFile other;
    other.LoadFile(path.c_str(), rz::ini::kIniAnsi);
    other.SetString(L"common", L"lastSkinId", L"b");
    ASSERT_TRUE(other.SaveFile(path.c_str(), rz::ini::kIniAnsi));

    history.Add(L"c");
    const wchar_t* expected[] = {L"c", L"a", L"b", L"d", L"e", L""};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Item(path, i), expected[i]) << i;
    KIniFile after;
    after.LoadFile(path.c_str(), rz::ini::kIniAnsi);
    EXPECT_STREQ(after.GetString(L"common", L"lastSkinId"), L"b");

    KSkinHistory reread;
    reread.Load(path);
    EXPECT_EQ(reread.names(), history.names());
    EXPECT_EQ(reread.GetPreviousSkin(), L"a");
}

TEST(SkinHistory, ReadsUntilTheFirstGapAndSkipsRepeats) {
    rz::test::ScratchFolder scratch;
    const std::wstring path =
        scratch.Put(L"user.ini", "[history2]\r\nitem0=a\r\nitem1=b\r\nitem2=a\r\nitem3=\r\nitem4=z\r\n");
    KSkinHistory history;
    history.Load(path);
    EXPECT_EQ(history.names(), (std::vector<std::wstring>{L"a", L"b"}));
    // Two names give no previous skin.
    EXPECT_EQ(history.GetPreviousSkin(), L"");
}

#include "floattip/tips/startup_trash_tip_texts.h"
#include "common/ini/ini_wrap_ex.h"
#include "common/text.h"

#include <gtest/gtest.h>

TEST(StartupTrashTipTexts, ReadsTheVariantsUpToTheFirstGap) {
    KIniWrapEx ini;
    ASSERT_TRUE(
        ini.Parse(L"[common]\nabtest=-1\n"
                  L"[data0]\nanimimgfn=startup_trash_red_warning.png\npredescrip=垃圾\nbtntext=清理\n"
                  L"[data1]\nanimimgfn=startup_trash_vacuum_cleaner.png\nsufixdescrip=拖慢电脑\n"
                  L"[data3]\nanimimgfn=startup_trash_vacuum_cleaner.png\nbtntext=skipped\n"));
    const std::vector<StartupTrashTipText> texts = ReadStartupTrashTexts(ini);
    ASSERT_EQ(texts.size(), 2u) << "data2 is missing, so data3 is never read";
    EXPECT_EQ(texts[0].preDescription, L"垃圾");
    EXPECT_EQ(texts[0].buttonText, L"清理");
    EXPECT_EQ(texts[0].sufixDescription, L"") << "an absent key is empty";
    EXPECT_EQ(texts[1].sufixDescription, L"拖慢电脑");
    EXPECT_EQ(texts[1].buttonText, L"");
    EXPECT_TRUE(ReadStartupTrashTexts(KIniWrapEx()).empty());
}

TEST(StartupTrashTipTexts, ChoosesTheTestOnceAndKeepsIt) {
    const struct {
        const char* what;
        int fixed, stored;
        size_t variants;
        unsigned random;
        int testType;
        bool store;
    } cases[] = {
        {"fixed by the text file", 1, 0, 3, 7, 1, false},  {"fixed even beyond the variants", 9, -1, 3, 7, 9, false},
        {"the stored group", -1, 2, 3, 7, 2, false},       {"drawn and kept", -1, -1, 3, 7, 1, true},
        {"nothing to draw from", -1, -1, 0, 7, -1, false},
    };
    for (const auto& c : cases) {
        const StartupTrashTestChoice choice = ChooseStartupTrashTest(c.fixed, c.stored, c.variants, c.random);
        EXPECT_EQ(choice.testType, c.testType) << c.what;
        EXPECT_EQ(choice.store, c.store) << c.what;
    }
}

TEST(StartupTrashTipTexts, FallsBackToTheBuiltInTexts) {
    const std::vector<StartupTrashTipText> variants = {
        {L"startup_trash_red_warning.png", L"a", L"", L"", L"go"},
        {L"startup_trash_vacuum_cleaner.png", L"b", L"", L"", L""},
        {L"other.png", L"c", L"", L"", L"go"},
        {L"startup_trash_vacuum_cleaner.png", L"d", L"", L"", L"go"},
    };
    const struct {
        int test;
        std::wstring pre;
        int shownTest;
    } cases[] = {
        {0, L"a", 0},
        {3, L"d", 3},
        {1, L"加速电脑，可清垃圾", 404},
        {2, L"加速电脑，可清垃圾", 404},
        {4, L"加速电脑，可清垃圾", 404},
        {-1, L"加速电脑，可清垃圾", 404},
    };
    for (const auto& c : cases) {
        int test = c.test;
        const StartupTrashTipText shown = ShownStartupTrashText(variants, test);
        EXPECT_EQ(shown.preDescription, c.pre) << c.test;
        EXPECT_EQ(test, c.shownTest) << c.test;
    }
    int test = 0;
    const StartupTrashTipText builtIn = ShownStartupTrashText({}, test);
    EXPECT_EQ(builtIn.animImage, L"startup_trash_vacuum_cleaner.png");
    EXPECT_EQ(builtIn.buttonText, L"立即清理");
    EXPECT_EQ(builtIn.sufixDescription, L"");
}

TEST(StartupTrashTipTexts, TheCleanCommandInterpretsOnlyItsNumber) {
    const struct {
        std::wstring format, command;
    } cases[] = {
        {L"/src:%d /clean", L"/src:106 /clean"},
        {L"/src:%d /again:%d", L"/src:106 /again:%d"},
        {L"100%% /src:%d", L"100% /src:106"},
        {L"%s %n %x %08d", L"%s %n %x %08d"},
        {L"/a:%%d /b:%d", L"/a:%d /b:106"},
        {L"end%", L"end%"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatCleanCommand(c.format, 106), c.command) << rz::WideToUtf8(c.format);
}

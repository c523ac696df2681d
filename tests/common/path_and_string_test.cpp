#include "common/path_within.h"
#include "common/reg_key_wrap.h"
#include "common/string_ops.h"

#include <gtest/gtest.h>

#include <climits>

using namespace rz;

TEST(PathWithin, ResolvesInsideTheBaseOrNotAtAll) {
    const struct {
        const wchar_t* base;
        const wchar_t* relative;
        const wchar_t* full;
    } cases[] = {
        {L"C:\\Suite", L"app\\x.exe", L"C:\\Suite\\app\\x.exe"},         {L"C:\\Suite", L"..\\other\\x.exe", L""},
        {L"C:\\Suite\\", L"app/../x.exe", L"C:\\Suite\\x.exe"},          {L"C:\\Suite", L"..\\SuiteX\\x.exe", L""},
        {L"C:\\Suite", L"a\\..\\..\\Suite\\x.exe", L"C:\\Suite\\x.exe"}, {L"C:\\Suite", L"x.exe", L"C:\\Suite\\x.exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizePath(c.base, c.relative), c.full) << c.base << L" + " << c.relative;
}

TEST(PathWithin, TellsWhetherAPathLiesInAFolder) {
    const struct {
        const wchar_t* folder;
        const wchar_t* path;
        bool within;
    } cases[] = {
        {L"C:\\a", L"C:\\ab", false}, {L"C:\\a", L"C:\\A\\b", true},  {L"C:\\a\\", L"C:/a", true},
        {L"C:\\a", L"C:\\a", true},   {L"C:\\a\\b", L"C:\\a", false}, {L"C:\\a", L"C:\\\\a\\\\b", true},
        {L"C:\\", L"C:\\x", true},    {L"C:\\a", L"D:\\a\\b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPathWithinDir(c.folder, c.path), c.within) << c.folder << L" " << c.path;

    std::wstring text = L"\\\\server\\\\\\share\\";
    EXPECT_TRUE(CollapseBackslashRuns(text));
    EXPECT_EQ(text, L"\\server\\share\\");
    EXPECT_FALSE(CollapseBackslashRuns(text));
    std::wstring path = L"c:/a//b\\\\";
    NormalizeSlashes(path);
    EXPECT_EQ(path, L"c:\\a\\b");
}

TEST(StringOps, KeepWithinTheirBounds) {
    std::wstring text = L"abcdef";
    EXPECT_EQ(StrDeleteFront(text, 2), 4);
    EXPECT_EQ(text, L"cdef");
    EXPECT_EQ(StrDeleteFront(text, -3), 4);
    EXPECT_EQ(StrDeleteFront(text, 99), 0);

    const struct {
        const char* needle;
        int start;
        int at;
    } finds[] = {{"cd", 0, 2}, {"cd", 2, 2}, {"cd", 3, -1}, {nullptr, 0, -1}, {"a", -1, -1}, {"", 6, 6}, {"", 7, -1}};
    for (const auto& f : finds) EXPECT_EQ(StrFindA("abcdef", f.needle, f.start), f.at) << f.start;

    const struct {
        int start, count;
        const wchar_t* part;
    } mids[] = {{1, 3, L"bcd"}, {-2, 2, L"ab"},    {4, 99, L"ef"},   {6, 1, L""},
                {2, -1, L""},   {INT_MAX, 1, L""}, {1, INT_MAX, L""}};
    for (const auto& m : mids) EXPECT_EQ(StrMid(L"abcdef", m.start, m.count), m.part) << m.start << " " << m.count;

    std::wstring trimmed = L"path\\/ \\";
    StrTrimRightChars(trimmed, L"\\/ ");
    EXPECT_EQ(trimmed, L"path");
    StrTrimRightChars(trimmed, L"");
    StrTrimRightChars(trimmed, nullptr);
    EXPECT_EQ(trimmed, L"path");
}

TEST(RegKeyWrap, ParsesRootNamesAndOpensTheKey) {
    const struct {
        const wchar_t* text;
        HKEY root;
    } cases[] = {
        {L"hkey_local_machine\\Software", HKEY_LOCAL_MACHINE},
        {L"HKLM\\Software", nullptr},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKEY_CURRENT_USER_LOCAL_SETTINGS\\x", nullptr},
        {L"HKEY_PERFORMANCE_NLSTEXT", HKEY_PERFORMANCE_NLSTEXT},
        {L"HKEY_DYN_DATA\\x", HKEY_DYN_DATA},
        {L"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRegRootName(c.text), c.root) << c.text;

    KRegKeyWrap software(L"HKEY_CURRENT_USER\\Software");
    EXPECT_EQ(software.Root(), HKEY_CURRENT_USER);
    EXPECT_EQ(software.SubPath(), L"Software");
    EXPECT_EQ(software.Access(), REGSAM(KEY_READ | KEY_WOW64_32KEY));
    EXPECT_TRUE(software.Open());
    EXPECT_NE(software.get(), nullptr);
    software.Close();
    EXPECT_EQ(software.get(), nullptr);
    EXPECT_EQ(KRegKeyWrap(L"HKEY_USERS\\").SubPath(), L"");
    EXPECT_FALSE(KRegKeyWrap(L"HKCU\\Software").Open());
    EXPECT_FALSE(KRegKeyWrap(HKEY_CURRENT_USER, L"Software\\KgpNoSuchKey", KEY_READ).Open());
}

#include "common/ini/ini_file.h"
#include "common/ini/ini_text.h"
#include "common/ini/ini_wrap_ex.h"
#include "common/ini/ini_wrapper.h"
#include "common/ini/profile_ini.h"
#include "common/text.h"
#include "common/win.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace rz::ini;
using rz::test::ScratchFolder;

namespace {

// The sections as "[name]key=value;key=value" blocks, for comparing whole maps in one line.
std::wstring Dump(const SectionMap& sections) {
    std::wstring text;
    for (const auto& [name, keys] : sections) {
        text += L"[" + name + L"]";
        for (const auto& [key, value] : keys) text += key + L"=" + value + L";";
    }
    return text;
}

std::wstring Text(KIniWrapper& ini) {
    std::wstring text;
    ini.ToText(text);
    return text;
}

}  // namespace

TEST(IniText, ParsesLinesAsTheRulesSay) {
    const struct {
        const char* what;
        const wchar_t* text;
        bool parsed;
        const wchar_t* sections;
    } cases[] = {
        {"bom and comment first", L"\uFEFF; about\n# notes = x\n[Main]\nKey=1\n", true, L"[main]key=1;"},
        {"comment after the first section", L"[a]\nk=1\n; note\nj=2\n", false, L"[a]k=1;"},
        {"blanks around =, = in value", L"[a]\n key = v=w = \n", true, L"[a]key=v=w =;"},
        {"upper case", L"[SeCt]\nKeY=Val\n", true, L"[sect]key=Val;"},
        {"blanks in the section name", L"[  b c\t]\n", true, L"[b c]"},
        {"empty section name", L"[a]\nk=1\n[ ]\nj=2\n", false, L"[a]k=1;"},
        {"empty key", L"[a]\nk=1\n = 2\n", false, L"[a]k=1;"},
        {"no section", L"k=1\nj=2\n", false, L""},
        {"empty text", L"", false, L""},
        {"section again, key again", L"[a]\nk=1\n[b]\nx=\n[A]\nK=2\nj=3\n", true, L"[a]j=3;k=2;[b]x=;"},
        {"blank lines and tabs", L"\n[a]\n\n\t\n\tk\t=\t1\t\n\n", true, L"[a]k=1;"},
        {"unclosed bracket is a key", L"[a\n", false, L""},
        {"bracketed key", L"[a]\n[x=1\n", true, L"[a][x=1;"},
        {"lone [", L"[", false, L""},
        {"stray ] line", L"[a]\n]\n", false, L"[a]"},
    };
    for (const auto& c : cases) {
        SectionMap sections;
        std::wstring current;
        EXPECT_EQ(ParseIniText(c.text, sections, current), c.parsed) << c.what;
        EXPECT_EQ(Dump(sections), c.sections) << c.what;
    }
}

TEST(IniText, WritesSectionsInOrderAndNoValueAddsLines) {
    SectionMap sections;
    StoreIniValue(sections, L"Zeta", L"B", L"2");
    StoreIniValue(sections, L"Zeta", L"a", L"1");
    sections[L"empty"];
    StoreIniValue(sections, L"alpha", L"forged", L"x\r\n[evil]\nk=1\rj");
    EXPECT_EQ(IniSectionsToText(sections), L"[alpha]\r\nforged=x  [evil] k=1 j\r\n[empty]\r\n[zeta]\r\na=1\r\nb=2\r\n");

    SectionMap reread;
    std::wstring current;
    ASSERT_TRUE(ParseIniText(IniSectionsToText(sections), reread, current));
    EXPECT_EQ(Dump(reread), L"[alpha]forged=x  [evil] k=1 j;[empty][zeta]a=1;b=2;");
}

TEST(IniText, DecodesAndEncodesEachEncoding) {
    // "[节]\r\nk=值\r" as each encoding, read up to the first zero.
    EXPECT_EQ(DecodeIniBytes("[\xE8\x8A\x82]\r\nk=\xE5\x80\xBC\r\0tail", kIniUtf8), L"[节]\n\nk=值\n");
    EXPECT_EQ(DecodeIniBytes(std::string("\xFF\xFE[\0a\0]\0\r\0\0\0x\0", 14), kIniUtf16), L"\uFEFF[a]\n");
    EXPECT_EQ(DecodeIniBytes(std::string("[\0a\0]", 5), kIniUtf16), L"[a");
    EXPECT_EQ(DecodeIniBytes("[a]\nk=v", kIniAnsi), L"[a]\nk=v");
    EXPECT_EQ(DecodeIniBytes("[a]", 4), L"");
    EXPECT_EQ(DecodeIniBytes("[\xFF\xFE]", kIniUtf8), L"[\uFFFD\uFFFD]");

    EXPECT_EQ(EncodeIniText(L"[节]", kIniUtf8), "\xEF\xBB\xBF[\xE8\x8A\x82]");
    EXPECT_EQ(EncodeIniText(L"[节]", kIniUtf16), std::string("\xFF\xFE[\0\x82\x82]\0", 8));
    EXPECT_EQ(EncodeIniText(L"[a]", kIniAnsi), "[a]");
    EXPECT_FALSE(EncodeIniText(L"[a]", 0));
}

TEST(IniFiles, SaveAndLoadInEveryEncoding) {
    ScratchFolder folder;
    const std::wstring path = folder / L"round.ini";
    for (int encoding : {kIniAnsi, kIniUtf8, kIniUtf16}) {
        const wchar_t* value = encoding == kIniAnsi ? L"plain text" : L"北京 = 天气";
        KIniFile written;
        written.SetString(L"City", L"Name", value);
        written.SetInt(L"City", L"Id", -101010100);
        ASSERT_TRUE(written.SaveFile(path.c_str(), encoding)) << encoding;

        KIniFile file;
        ASSERT_TRUE(file.LoadFile(path.c_str(), encoding)) << encoding;
        EXPECT_STREQ(file.GetString(L"city", L"NAME"), value) << encoding;
        EXPECT_EQ(file.GetInt(L"CITY", L"id", 0), -101010100) << encoding;

        KIniWrapEx ex;
        ASSERT_TRUE(ex.LoadFile(path.c_str(), encoding)) << encoding;
        EXPECT_STREQ(ex.GetString(L"City", L"name", nullptr), value) << encoding;
    }

    KIniWrapper wrapper;
    wrapper.SetValue(L"Sect", L"Key", L"值");
    wrapper.SetInt64(L"Sect", L"Big", -9000000000000000000LL);
    ASSERT_TRUE(wrapper.SaveFile(path.c_str()));
    EXPECT_EQ(rz::test::ReadFileBytes(folder / L"round.ini"),
              "\xEF\xBB\xBF[sect]\r\nbig=-9000000000000000000\r\nkey=\xE5\x80\xBC\r\n");
    KIniWrapper reread;
    ASSERT_TRUE(reread.LoadFile(path.c_str()));
    EXPECT_EQ(reread.GetInt64(L"SECT", L"BIG", 0), -9000000000000000000LL);
    EXPECT_EQ(reread.GetInt(L"sect", L"missing", 7), 7);
    EXPECT_EQ(reread.GetInt64(L"nosuch", L"big", 8), 8);
}

TEST(IniFiles, UnknownEncodingLeavesTheFileAlone) {
    ScratchFolder folder;
    const std::wstring path = folder.Put(L"keep.ini", "[keep]\r\nk=1\r\n");
    KIniFile file;
    file.SetInt(L"a", L"b", 1);
    EXPECT_FALSE(file.SaveFile(path.c_str(), 0));
    KIniWrapEx ex;
    ex.SetInt(L"a", L"b", 1);
    EXPECT_FALSE(ex.SaveFile(path.c_str(), 4));
    EXPECT_EQ(rz::test::ReadFileBytes(folder / L"keep.ini"), "[keep]\r\nk=1\r\n");

    KIniWrapEx unknown;
    EXPECT_TRUE(unknown.LoadFile(path.c_str(), 9));
    EXPECT_STREQ(unknown.GetString(L"keep", L"k", L"none"), L"none");
}

TEST(IniFiles, EachClassReportsAStoppedParseItsOwnWay) {
    ScratchFolder folder;
    const std::wstring path = folder.Put(L"c.ini", "\xEF\xBB\xBF; top\r\n[a]\r\nk=1\r\nnot a key\r\nj=2\r\n");
    KIniFile file;
    EXPECT_FALSE(file.LoadFile(path.c_str(), kIniUtf8));
    EXPECT_EQ(file.GetInt(L"a", L"k", 0), 1);
    EXPECT_STREQ(file.GetString(L"a", L"j"), L"");
    EXPECT_STREQ(file.GetString(L"a", L"j", L"dflt"), L"dflt");

    KIniWrapEx ex;
    EXPECT_TRUE(ex.LoadFile(path.c_str(), kIniUtf8));
    EXPECT_STREQ(ex.GetString(L"a", L"k", nullptr), L"1");
    EXPECT_EQ(ex.GetString(L"a", L"j", nullptr), nullptr);

    KIniWrapper wrapper;
    EXPECT_TRUE(wrapper.LoadFile(path.c_str()));
    EXPECT_EQ(Text(wrapper), L"[a]\r\nk=1\r\n");
    // A second load starts afresh.
    EXPECT_TRUE(wrapper.LoadFile(folder.Put(L"d.ini", "[b]\nx=2").c_str()));
    EXPECT_EQ(Text(wrapper), L"[b]\r\nx=2\r\n");
}

TEST(IniFiles, SectionsAreFoundInAnyCaseButCopiedOnlyByTheirStoredName) {
    ScratchFolder folder;
    const std::wstring path = folder.Put(L"s.ini", "[Skin_List]\nID=7\nName=blue\n");
    KIniWrapEx ex;
    ASSERT_TRUE(ex.LoadFile(path.c_str(), kIniUtf8));
    KeyMap keys{{L"old", L"x"}};
    EXPECT_FALSE(ex.GetSection(L"Skin_List", keys));
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_STREQ(ex.GetString(L"Skin_List", L"Id", nullptr), L"7");
    ASSERT_TRUE(ex.GetSection(L"skin_list", keys));
    EXPECT_EQ(keys, (KeyMap{{L"id", L"7"}, {L"name", L"blue"}}));

    KIniFile file;
    ASSERT_TRUE(file.LoadFile(path.c_str(), kIniUtf8));
    file.SetString(L"A_first", L"k", L"v");
    std::wstring walked;
    for (const auto& [name, sectionKeys] : file.GetSections())
        walked += name + L":" + std::to_wstring(sectionKeys.size()) + L" ";
    EXPECT_EQ(walked, L"a_first:1 skin_list:2 ");
}

TEST(IniFiles, DamagedFilesAreRefusedWithoutHarm) {
    ScratchFolder folder;
    std::string random(4096, '\0');
    unsigned seed = 12345;
    for (auto& byte : random) byte = char((seed = seed * 1103515245 + 12345) >> 16);
    const std::string exactly2Mb = "[a]\nk=" + std::string(0x200000 - 7, 'v') + "\n";
    const struct {
        const char* what;
        std::string bytes;
        bool fileLoads;  // KIniFile's answer; the other two read every file of 2 MB or less
        int keys;
    } cases[] = {
        {"empty", "", false, 0},
        {"two bytes", "[]", false, 0},
        {"random bytes", random, false, 0},
        {"zero inside a line", std::string("[a]\nk=1\0\nj=2\n", 12), true, 1},
        {"invalid utf-8", "[a]\nk=\xC3\x28\xFF\nj=\xE2\x82\n", true, 2},
        {"only brackets", std::string(100000, '['), false, 0},
        {"one long line", "[a]\nk=" + std::string(1500000, '='), true, 1},
        {"many short lines", "[a]\n" + std::string(1000000, '\n') + "k=1", true, 1},
        {"many sections",
         [] {
             std::string s;
             for (int i = 0; i < 50000; ++i) s += "[s" + std::to_string(i) + "]\nk=1\n";
             return s;
         }(),
         true, 50000},
        {"exactly 2 MB", exactly2Mb, true, 1},
        {"one byte over 2 MB", exactly2Mb + "x", false, -1},
    };
    for (const auto& c : cases) {
        const std::wstring path = folder.Put(L"damaged.ini", c.bytes);
        KIniFile file;
        EXPECT_EQ(file.LoadFile(path.c_str(), kIniUtf8), c.fileLoads) << c.what;
        KIniWrapEx ex;
        EXPECT_EQ(ex.LoadFile(path.c_str(), kIniUtf16), c.keys >= 0) << c.what;
        KIniWrapper wrapper;
        EXPECT_EQ(wrapper.LoadFile(path.c_str()), c.keys >= 0) << c.what;
        if (c.keys < 0) continue;
        int keys = 0;
        for (const auto& section : file.GetSections()) keys += int(section.second.size());
        EXPECT_EQ(keys, c.keys) << c.what;
    }
    KIniWrapper missing;
    EXPECT_FALSE(missing.LoadFile((folder / L"missing.ini").c_str()));
}

TEST(ProfileIni, ReadsAndWritesThroughTheProfileFunctions) {
    ScratchFolder folder;
    const std::wstring path = folder / L"deep\\er\\profile.ini";
    KProfileIni ini;
    EXPECT_FALSE(ini.SetPath(nullptr, true));
    EXPECT_FALSE(ini.SetInt(L"s", L"k", 1));  // no path yet
    ASSERT_TRUE(ini.SetPath(path.c_str(), true));
    EXPECT_NE(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(ini.SetInt64(L"s", L"big", -8000000000LL));
    ASSERT_TRUE(ini.SetULong(L"s", L"u", 4000000000UL));
    ASSERT_TRUE(ini.SetInt(L"s", L"word", 0));
    ASSERT_TRUE(::WritePrivateProfileStringW(L"s", L"word", L"abc", path.c_str()));
    ASSERT_TRUE(::WritePrivateProfileStringW(L"s", L"long", std::wstring(400, L'x').c_str(), path.c_str()));

    EXPECT_EQ(ini.GetInt64(L"s", L"big", 5), -8000000000LL);
    EXPECT_EQ(ini.GetULong(L"s", L"u", 5), 4000000000UL);
    EXPECT_EQ(ini.GetInt64(L"s", L"word", 5), 0);
    EXPECT_EQ(ini.GetInt64(L"s", L"missing", 5), 5);
    EXPECT_EQ(ini.GetULong(L"other", L"u", 6), 6u);
    std::wstring text = L"old";
    ini.GetString(text, L"s", L"long");
    EXPECT_EQ(text, std::wstring(MAX_PATH - 1, L'x'));
    ini.GetString(text, L"s", L"missing");
    EXPECT_EQ(text, L"");

    // A folder that cannot be made leaves the old path in use.
    const std::wstring blocked = folder.Put(L"file", "x") + L"\\sub\\p.ini";
    EXPECT_FALSE(ini.SetPath(blocked.c_str(), true));
    EXPECT_EQ(ini.GetInt64(L"s", L"big", 5), -8000000000LL);
    // Without the create flag nothing is made.
    const std::wstring later = folder / L"later.ini";
    EXPECT_TRUE(ini.SetPath(later.c_str(), false));
    EXPECT_EQ(::GetFileAttributesW(later.c_str()), INVALID_FILE_ATTRIBUTES);
}

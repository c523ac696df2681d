#include "common/cmd_line_parser.h"
#include "common/file_version_info.h"
#include "common/md5.h"
#include "common/module_path.h"
#include "common/text.h"
#include "common/text_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using namespace rz;

TEST(CCmdLineParser, ReadsKeysAndValues) {
    using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;
    const struct {
        const wchar_t* line;
        Pairs values;
    } cases[] = {
        {L"/func:showtip /silent -last:", {{L"func", L"showtip"}, {L"last", L""}, {L"silent", L""}}},
        {L"/From:\"tray menu\" /x:1", {{L"from", L"tray menu"}, {L"x", L"1"}}},
        {L"/a plain word /b", {{L"a", L""}, {L"b", L""}}},
        {L"/a some-word", {{L"a", L""}, {L"word", L""}}},
        {L"/url:http://host/x-y /n:2", {{L"n", L"2"}, {L"url", L"http://host/x-y"}}},
        {L"/q:\"never closed", {{L"q", L"never closed"}}},
        {L"/v:tail", {{L"v", L"tail"}}},
        {L"/KEY:first /key:second", {{L"key", L"first"}}},
        {L"-: /ok", {{L"ok", L""}}},
        {L"//x", {{L"/x", L""}}},
        {L"/", {}},
        {L"no keys here", {}},
        {L"", {}},
    };
    for (const auto& c : cases) {
        CCmdLineParser parser;
        EXPECT_EQ(parser.Parse(c.line), !c.values.empty()) << c.line;
        EXPECT_EQ(Pairs(parser.values().begin(), parser.values().end()), c.values) << c.line;
    }
}

TEST(CCmdLineParser, LooksKeysUpWithoutCase) {
    CCmdLineParser parser;
    EXPECT_FALSE(parser.Parse(nullptr));
    ASSERT_TRUE(parser.Parse(L"-Glidepad_Func:ShowTip -empty"));
    EXPECT_EQ(parser.commandLine(), L"-Glidepad_Func:ShowTip -empty");
    EXPECT_TRUE(parser.HasKey(L"GLIDEPAD_FUNC"));
    EXPECT_STREQ(parser.GetValue(L"glidepad_func"), L"ShowTip");
    EXPECT_STREQ(parser.GetValue(L"Empty"), L"");
    EXPECT_EQ(parser.GetValue(L"missing"), nullptr);
    EXPECT_EQ(parser.FindKey(L"missing"), parser.end());
    std::wstring value = L"kept";
    EXPECT_FALSE(parser.GetValueTo(L"missing", value));
    EXPECT_TRUE(parser.GetValueTo(L"GLIDEPAD_func", value));
    EXPECT_EQ(value, L"ShowTip");
    // A second parse replaces the first.
    EXPECT_FALSE(parser.Parse(L"nothing"));
    EXPECT_FALSE(parser.HasKey(L"empty"));
}

TEST(KMd5, AgreesWithTheReferenceVectors) {
    const struct {
        const char* input;
        const wchar_t* digest;
    } cases[] = {
        {"", L"d41d8cd98f00b204e9800998ecf8427e"},
        {"a", L"0cc175b9c0f1b6a831c399e269772661"},
        {"abc", L"900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", L"f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", L"c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", L"d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         L"57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(KMd5::HexOf(c.input), c.digest) << c.input;

    // Fed in uneven pieces, and reused after Final, the context gives the same digests.
    const std::string text = cases[6].input;
    KMd5 md5;
    for (int round = 0; round < 2; ++round) {
        for (size_t at = 0, step = 1; at < text.size(); at += step, step = step * 2 + 1) {
            md5.Update(text.data() + at, std::min(step, text.size() - at));
        }
        KMd5::Digest digest;
        md5.Final(digest.data());
        EXPECT_EQ(digest, KMd5::Of(text)) << round;
    }
    // Inputs that end at and around the 56-byte padding boundary.
    for (size_t length : {55u, 56u, 63u, 64u, 65u}) {
        const std::string block(length, 'x');
        KMd5 split;
        split.Update(block.data(), 1);
        split.Update(block.data() + 1, length - 1);
        KMd5::Digest digest;
        split.Final(digest.data());
        EXPECT_EQ(digest, KMd5::Of(block)) << length;
    }
    EXPECT_EQ(KMd5::HexOf(std::string(56, 'x')), L"668a72d5ba17f08e62dabcafad6db14b");
}

TEST(StrToInt32Checked, ReadsOnlyWholeDecimalNumbers) {
    const struct {
        const wchar_t* text;
        bool ok;
        int value;
    } cases[] = {
        {L"0", true, 0},
        {L"42", true, 42},
        {L"+7", true, 7},
        {L"-2147483648", true, INT_MIN},
        {L"2147483647", true, INT_MAX},
        {L"2147483648", false, INT_MAX},
        {L"-2147483649", false, INT_MIN},
        {L"99999999999999999999", false, INT_MAX},
        {L" 12", false, 12},
        {L"12a", false, 12},
        {L"1 2", false, 1},
        {L"-", false, 0},
        {L"+", false, 0},
        {L"  ", false, 0},
        {L"", false, 0},
        {nullptr, false, 0},
    };
    for (const auto& c : cases) {
        int value = 12345;
        EXPECT_EQ(StrToInt32Checked(c.text, value), c.ok) << (c.text ? c.text : L"(null)");
        EXPECT_EQ(value, c.value) << (c.text ? c.text : L"(null)");
    }
}

TEST(WholeNumber, ReadsACommandsNumberOnlyWhenNothingFollowsIt) {
    const struct {
        const wchar_t* text;
        std::optional<int> value;
    } cases[] = {
        {L"42", 42},
        {L"-2147483648", INT_MIN},
        {L"2147483647", INT_MAX},
        {L" +7", 7},
        {L"2147483648", std::nullopt},
        {L"99999999999999999999", std::nullopt},
        {L"12 ", std::nullopt},
        {L"12a", std::nullopt},
        {L"  ", std::nullopt},
        {L"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.text), c.value) << c.text;
}

TEST(TextUtil, TrimsAndSplits) {
    const struct {
        const wchar_t* text;
        const wchar_t* trimmed;
        int cut;
    } trims[] = {
        {L"word", L"word", 0},
        {L" \tword", L"word", kTrimmedStart},
        {L"word\r\n", L"word", kTrimmedEnd},
        {L"\v a b \f", L"a b", kTrimmedStart | kTrimmedEnd},
        {L" \t\r\n", L"", 3},
        {L"", L"", 0},
    };
    for (const auto& c : trims) {
        std::wstring out = L"old";
        EXPECT_EQ(TrimText(c.text, out), c.cut) << c.text;
        EXPECT_EQ(out, c.trimmed) << c.text;
    }

    using Pieces = std::vector<std::wstring>;
    const struct {
        const wchar_t* text;
        Pieces pieces;
    } splits[] = {
        {L"one, ,two,", {L"one", L"", L"two", L""}},
        {L" a ,b", {L"a", L"b"}},
        {L"single", {L"single"}},
        {L",", {L"", L""}},
        {L"  ", {}},
        {L"", {}},
    };
    for (const auto& c : splits) {
        Pieces pieces = {L"old"};
        SplitString(c.text, L',', pieces);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }

    std::wstring formatted;
    FormatWide2(formatted, L"%s\\%s.dat", L"天气", L"city");
    EXPECT_EQ(formatted, L"天气\\city.dat");
}

TEST(FileVersionInfo, ParsesTheMakersVersionTexts) {
    const struct {
        const wchar_t* text;
        uint64_t version;
    } cases[] = {
        {L"1, 2, 3, 4", 0x0001000200030004ull},
        {L"10,02,0,7", 0x000A000200000007ull},
        {L" 2026 ,12, 29 , 65535", 0x07EA000C001DFFFFull},
        {L"1.2.3.4", 0},
        {L"1,2,3", 0},
        {L"1,2,3,4,5", 0},
        {L"", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FileVersionInfo::ParseVersion(c.text), c.version) << c.text;
    EXPECT_LT(FileVersionInfo::ParseVersion(L"1,2,3,9"), FileVersionInfo::ParseVersion(L"1,2,4,0"));
}

TEST(FileVersionInfo, ReadsTheResourceOfALibrary) {
    const std::wstring path = GetModuleDir(nullptr) + L"fixture_library.dll";
    const auto info = FileVersionInfo::Create(path.c_str());
    ASSERT_NE(info, nullptr);
    // The fixture's strings are found only through the fall-back to code page 1252.
    EXPECT_EQ(info->GetCompanyName(), L"Fixture Maker");
    EXPECT_EQ(info->GetProductName(), L"Fixture Product");
    EXPECT_EQ(info->GetLastChange(), L"r42");
    EXPECT_TRUE(info->IsOfficialBuild());
    EXPECT_EQ(FileVersionInfo::ParseVersion(info->GetFileVersion().c_str()), 0x0001000200030004ull);
    EXPECT_EQ(info->GetComments(), L"");
    std::wstring value = L"old";
    EXPECT_FALSE(info->QueryString(L"NoSuchEntry", value));
    EXPECT_EQ(value, L"");
    const VS_FIXEDFILEINFO* fixed = info->GetFixedFileInfo();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00070008u);

    // A program without a version resource, and no file at all.
    EXPECT_EQ(FileVersionInfo::Create(GetModuleFileNameStr(nullptr).c_str()), nullptr);
    EXPECT_EQ(FileVersionInfo::Create((path + L".missing").c_str()), nullptr);
}

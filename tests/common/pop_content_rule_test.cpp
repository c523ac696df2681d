#include "common/pop/pop_content_rule.h"
#include "common/module_path.h"
#include "common/text.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using rz::test::ScratchFolder;

namespace {

// A product root with its pop channel folders, an index and a list of canceled rules.
class Channel {
public:
    Channel() : folders(root.path()) {}
    void Index(const std::string& text) const { root.Put(L"vesko\\index.ini", "\xEF\xBB\xBF" + text); }
    void Canceled(const std::string& text) const { root.Put(L"vesko\\canceled.ini", "\xEF\xBB\xBF" + text); }
    void Package(const std::wstring& relative) const { EXPECT_TRUE(rz::CreateDirectoryTree(root / relative)); }

    ScratchFolder root;
    rz::ProductDataFolders folders;
};

std::string Item(const std::string& data, const std::string& activeTime = "", const std::string& ruleId = "77") {
    return "[2]\r\ncontentid=9001\r\nruleid=" + ruleId + "\r\ndata=" + data +
           "\r\nversion=3\r\nlastmodified=1700000000\r\nactivetime=" + activeTime + "\r\n";
}

void ReplaceToken(std::string& text, const std::string& token, const std::string& value) {
    if (const size_t at = text.find(token); at != std::string::npos) text.replace(at, token.size(), value);
}

// The last component of the scratch folder, so that a path can climb out of it and back in.
std::string RootName(const ScratchFolder& root) {
    std::wstring path = root.path();
    path.pop_back();
    return rz::WideToUtf8(path.substr(path.find_last_of(L'\\') + 1));
}

}  // namespace

TEST(PopContentRule, LoadsAnItemAndHandsBackItsPackage) {
    Channel channel;
    channel.Package(L"vesko\\scene\\2\\pkg");
    channel.Index(Item("vesko/scene/2/pkg", "20000101000000-0,0-0"));
    PopContentRule rule(channel.folders);
    ASSERT_TRUE(rule.Load(2)) << rz::WideToUtf8(rule.LastError());
    EXPECT_EQ(rule.Id(), L"2");
    EXPECT_EQ(rule.ContentId(), L"9001");
    EXPECT_EQ(rule.RuleId(), L"77");
    EXPECT_EQ(rule.Version(), 3);
    EXPECT_EQ(rule.LastModified(), 1700000000);
    EXPECT_EQ(rule.PackagePath(), channel.root / L"vesko\\scene\\2\\pkg\\");
    EXPECT_EQ(rule.Data(), L"vesko/scene/2/pkg\\");
    EXPECT_TRUE(rule.LastError().empty());

    EXPECT_FALSE(rule.Load(0));
    EXPECT_TRUE(rule.LastError().empty());
    EXPECT_TRUE(rule.PackagePath().empty());
}

TEST(PopContentRule, RefusesDamagedWithdrawnAndEscapingItems) {
    const struct {
        const char* what;
        std::string index;  // empty: no index file
        std::string canceled;
        const char* error;
    } cases[] = {
        {"no index", "", "", "loadfile fail"},
        {"no section for the scene", "[3]\r\nruleid=77\r\ndata=pkg\r\n", "", "rule canceled"},
        {"damaged index", "\x01\x02[2\r\nruleid", "", "rule canceled"},
        {"rule id 0", Item("pkg", "", "0"), "", "rule canceled"},
        {"rule id not a number", Item("pkg", "", "7x"), "", "rule canceled"},
        {"withdrawn, before the package is looked at", Item("missing"), "[ruleids]\r\n2=5, 77\r\n", "rule canceled"},
        {"data leaves the root", Item("..\\ROOT\\pkg"), "", "validate fail"},
        {"data climbs back through the root", Item("pkg\\..\\..\\ROOT\\pkg"), "", "validate fail"},
        {"absolute data", Item("ABSOLUTE"), "", "validate fail"},
        {"no data", Item(""), "", "validate fail"},
        {"missing package", Item("missing"), "", "validate fail"},
        {"missing package and parent", Item("gone\\missing"), "", "validate fail"},
        {"ended long ago", Item("pkg", "20000101000000-20010101000000"), "", "time range fail"},
        {"not yet begun", Item("pkg", "29990101000000-0"), "", "time range fail"},
        {"damaged range", Item("pkg", "abc-def"), "", "time range fail"},
    };
    for (const auto& c : cases) {
        Channel channel;
        channel.Package(L"pkg");
        // The escaping paths lead to an existing package, so only their climb can refuse them.
        std::string index = c.index;
        ReplaceToken(index, "ROOT", RootName(channel.root));
        ReplaceToken(index, "ABSOLUTE", rz::WideToUtf8(channel.root / L"pkg"));
        if (!index.empty()) channel.Index(index);
        if (!c.canceled.empty()) channel.Canceled(c.canceled);
        PopContentRule rule(channel.folders);
        EXPECT_FALSE(rule.Load(2)) << c.what;
        EXPECT_EQ(rz::WideToUtf8(rule.LastError()), c.error) << c.what;
        EXPECT_TRUE(rule.PackagePath().empty() && rule.RuleId().empty()) << c.what;
    }
}

TEST(PopContentRule, CanceledRulesAreReadPerContentId) {
    Channel channel;
    channel.Canceled("[ruleids]\r\n2=0,12,x,34\r\n3=77\r\n");
    PopContentRule rule(channel.folders);
    const struct {
        const wchar_t* contentId;
        const wchar_t* ruleId;
        bool canceled;
    } cases[] = {
        {L"2", L"12", true},  {L"2", L"34", true}, {L"2", L"77", false}, {L"3", L"77", true},
        {L"4", L"12", false}, {L"", L"12", true},  {L"2", L"", true},    {L"0", L"12", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rule.IsRuleCanceled(c.contentId, c.ruleId), c.canceled)
            << rz::WideToUtf8(c.contentId) << "/" << rz::WideToUtf8(c.ruleId);
    }
    channel.Canceled("[ruleids]\r\n2=34\r\n");
    EXPECT_FALSE(rule.IsRuleCanceled(L"2", L"12"));  // read afresh
}

TEST(PopContentRule, ActiveRangesIncludeTheirBounds) {
    const struct {
        const wchar_t* text;
        int64_t now;
        bool active;
    } cases[] = {
        {L"", 20270101000000, true},
        {L"0-0", 20270101000000, true},
        {L"20270101000000-0", 20270101000000, true},
        {L"20270101000000-0", 20261231235959, false},
        {L"0-20270101000000", 20270101000000, true},
        {L"0-20270101000000", 20270101000001, false},
        {L"20260101000000-20260201000000, 20270101000000-0", 20270505050505, true},
        {L"20260101000000-20260201000000", 20270505050505, false},
        {L"2026-", 20270505050505, true},    // no second part: left out
        {L"1-2-3", 20270505050505, true},    // three parts: left out
        {L"2026-0", 20270505050505, false},  // a bound of the wrong length
        {L"2026010100000x-0", 20270505050505, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInActiveRanges(ParseActiveRanges(c.text), c.now), c.active) << rz::WideToUtf8(c.text);
    }
    SYSTEMTIME local{};
    local.wYear = 2027;
    local.wMonth = 3;
    local.wDay = 4;
    local.wHour = 5;
    local.wMinute = 6;
    local.wSecond = 7;
    EXPECT_EQ(ActiveTimeNumber(local), 20270304050607);
}

#include "glidepad/k_opt_result_download.h"
#include "glidepad/k_opt_result_text.h"
#include "glidepad/opt_result_choice.h"

#include "common/module_path.h"
#include "common/text.h"
#include "support/loopback_http.h"
#include "support/scratch_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

const char kPagesXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<config>
  <page name="first" typecount="2">
    <t type="1" txt="first many XXX"/><t type="2" txt="first few"/>
  </page>
  <page name="off" enable="0"><t txt="never"/></page>
  <page random="1"><t txt="nameless"/></page>
  <page name="second" random="1">
    <t txt="second off" enable="0"/><t txt="second" btntxt="Go" cmd="/go" linktxt="3"/>
  </page>
  <other name="third" random="1"><t txt="third"/></other>
  <page name="weatherband"><t txt="band"/></page>
  <page name="news"><t txt="News: XXX" cmd="open &quot;XXX&quot;"/></page>
  <page name="autochangeskintxt"><t type="2" txt="skin two"/><t type="1" txt="skin one"/></page>
</config>)";

std::vector<OptResultPage> TestPages() {
    std::vector<OptResultPage> pages;
    EXPECT_TRUE(ReadOptResultPagesFromText(kPagesXml, nullptr, pages));
    return pages;
}

std::wstring Names(const std::vector<OptResultPage>& pages) {
    std::wstring names;
    for (const auto& page : pages) names += page.name + L" ";
    return names;
}

// Figures for a table row, built up from a machine with idle memory and no deep speed-up.
struct Figures : OptResultFigures {
    Figures& load(int percent) {
        memoryLoad = percent;
        return *this;
    }
    Figures& freed(uint64_t megabytes) {
        freedMegabytes = megabytes;
        return *this;
    }
    Figures& deepOptAgo(int64_t seconds) {
        deepOptToday = true;
        deepOptAgeSeconds = seconds;
        return *this;
    }
    Figures& chosenJustBefore() {
        recentChoice = false;
        return *this;
    }
    Figures& skin(bool texts) {
        autoSkinEligible = skinSet = true;
        skinHasTexts = texts;
        return *this;
    }
    Figures& band() {
        weatherBandOffered = true;
        return *this;
    }
    Figures& latest(const wchar_t* title, const wchar_t* link) {
        news = OptResultNews{title, link};
        return *this;
    }
};

}  // namespace

TEST(OptResultPages, ReadsEnabledNamedPagesAndTheirEnabledTexts) {
    const auto pages = TestPages();
    EXPECT_EQ(Names(pages), L"first second third weatherband news autochangeskintxt ");
    ASSERT_EQ(pages[1].texts.size(), 1u);
    const OptResultInfo& text = pages[1].texts[0];
    EXPECT_EQ(text.text, L"second");
    EXPECT_EQ(text.buttonText, L"Go");
    EXPECT_EQ(text.command, L"/go");
    EXPECT_EQ(text.type, 1);
    EXPECT_EQ(text.linkText, 3);
    EXPECT_EQ(text.displayMilliseconds, 2000);
    EXPECT_EQ(pages[0].typeCount, 2);
    EXPECT_EQ(pages[1].random, 1);

    std::vector<OptResultPage> unchanged = pages;
    EXPECT_FALSE(ReadOptResultPagesFromText("<config><page name=", nullptr, unchanged));
    EXPECT_EQ(unchanged.size(), pages.size());
}

TEST(OptResultPages, KeepsARegionPageOnlyForAFileVersionInRange) {
    const struct {
        const char* what;
        const wchar_t* region;
        bool hasFile;
        uint64_t version;
        bool kept;
    } cases[] = {
        {"at the lowest", L"x.dll:[1,0,0,1-]", true, 0x0001000000000001, true},
        {"below the lowest", L"x.dll:[1,0,0,1-]", true, 0x0001000000000000, false},
        {"missing file", L"x.dll:[1,0,0,1-]", false, 0, false},
        {"above the highest", L" x.dll : 1,0,0,0 - 2,0,0,0 ", true, 0x0002000000000001, false},
        {"dotted bound is no bound", L"x.dll:[1.0.0.1-]", true, 1, true},
        {"reversed range matches", L"x.dll:[3,0,0,0-2,0,0,0]", true, 1, true},
        {"no range is no region", L"x.dll:[-]", false, 0, true},
    };
    for (const auto& c : cases) {
        const std::string xml = "<config><page name=\"p\" valid_file_region=\"" + rz::WideToUtf8(c.region) +
                                "\"><t txt=\"a\"/></page></config>";
        std::wstring asked;
        const RegionVersionReader reader = [&](const std::wstring& file, uint64_t& version) {
            asked = file;
            version = c.version;
            return c.hasFile;
        };
        std::vector<OptResultPage> pages;
        ASSERT_TRUE(ReadOptResultPagesFromText(xml, reader, pages)) << c.what;
        EXPECT_EQ(pages.size(), c.kept ? 1u : 0u) << c.what;
        if (!asked.empty()) {
            EXPECT_EQ(asked, L"x.dll") << c.what;
        }
    }
}

TEST(OptResultPages, RegionFilesOutsideTheModuleFolderCountAsMissing) {
    rz::test::ScratchFolder folder;
    uint64_t version = 0;
    EXPECT_FALSE(FileVersionReader(folder.path())(L"..\\..\\windows\\system32\\kernel32.dll", version));
    EXPECT_FALSE(FileVersionReader(folder.path())(L"none.dll", version));
    const std::wstring system = rz::GetDirOfPath(rz::GetModuleFileNameStr(::GetModuleHandleW(L"kernel32.dll")));
    EXPECT_TRUE(FileVersionReader(system)(L"kernel32.dll", version));
    EXPECT_NE(version, 0u);
}

TEST(OptResultChoice, PicksThePageAndTypeFromTheFigures) {
    const auto pages = BuiltInOptResultPages();
    auto custom = TestPages();
    const struct {
        const char* what;
        OptResultFigures figures;
        const std::vector<OptResultPage>* pages;
        int page;
        const wchar_t* text;
        int autoSkinNumber;
    } cases[] = {
        {"busy, no deep speed-up, much freed", Figures().load(85).freed(30), &pages, 0, L"已释放XXX内存，还可以更爽！",
         0},
        {"busy, no deep speed-up, little freed", Figures().load(85).freed(29), &pages, 0, L"加速成功！还可以更爽~", 0},
        {"busy, deep speed-up 20 minutes ago", Figures().load(85).deepOptAgo(1200).chosenJustBefore().freed(30), &pages,
         1, L"加速成功！#释放了XXX内存哦！", 0},
        {"busy, deep speed-up today, first choice", Figures().load(70).deepOptAgo(9000).freed(5), &pages, 1,
         L"飞一般的加速，#就是这么爽快！", 0},
        {"busy, deep speed-up long ago and a choice just before",
         Figures().load(90).deepOptAgo(3601).chosenJustBefore(), &pages, 0, L"加速成功！还可以更爽~", 0},
        {"skin text", Figures().load(85).skin(true), &custom, 5, L"skin one", 2},
        {"skin text without the skin's page", Figures().skin(true), &pages, -1, kDefaultOptResultText, 0},
        {"skin without texts falls to the memory rule", Figures().load(85).skin(false).freed(40), &pages, 0,
         L"已释放XXX内存，还可以更爽！", 0},
        {"ordinary typed page at exactly 30", Figures().load(40).freed(30), &custom, 0, L"first few", 0},
        {"ordinary typed page above 30", Figures().load(40).freed(31), &custom, 0, L"first many XXX", 0},
    };
    for (const auto& c : cases) {
        int cursor = 0;
        const OptResultChoice choice = ChooseOptResult(c.figures, *c.pages, cursor, [] { return 0; });
        EXPECT_EQ(choice.page, c.page) << c.what;
        EXPECT_EQ(choice.info.text, c.text) << c.what;
        EXPECT_EQ(choice.info.autoSkinTextNumber, c.autoSkinNumber) << c.what;
    }
}

TEST(OptResultChoice, ReadsTheMemoryLoadAndTheSkinsTurn) {
    EXPECT_EQ(MemoryBallLoadPercent(0, 0), 0);
    EXPECT_EQ(MemoryBallLoadPercent(1000, 151), 84);
    EXPECT_EQ(MemoryBallLoadPercent(uint64_t{16} << 30, uint64_t{4} << 30), 75);
    const struct {
        int tail, anim, roll;
        bool eligible;
    } cases[] = {{30, 2, 31, false}, {30, 0, 30, true}, {0, 2, 1, true}, {0, 1, 1, false}};
    for (const auto& c : cases) EXPECT_EQ(AutoSkinEligible(c.tail, c.anim, c.roll), c.eligible) << c.tail << c.roll;
}

TEST(OptResultChoice, WalksThePagesThenPicksAtRandom) {
    const auto pages = TestPages();
    // A quiet machine: the band and news are not offered, so the rotation steps over them.
    const OptResultFigures figures = Figures().load(40).freed(50);
    int cursor = 0;
    int random = 0;
    const auto next = [&] { return random; };
    std::vector<int> walked;
    for (int i = 0; i < 3; ++i) {
        const auto choice = ChooseOptResult(figures, pages, cursor, next);
        EXPECT_TRUE(choice.cursorMoved);
        walked.push_back(choice.page);
    }
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(cursor, 3);

    // At the band the rotation runs out: every page left fails and the default text is shown.
    auto choice = ChooseOptResult(figures, pages, cursor, next);
    EXPECT_EQ(choice.page, -1);
    EXPECT_EQ(choice.info.text, kDefaultOptResultText);
    EXPECT_EQ(cursor, static_cast<int>(pages.size()));

    // Past the end: random among the pages marked random ("second", "third").
    random = 1;
    choice = ChooseOptResult(figures, pages, cursor, next);
    EXPECT_FALSE(choice.cursorMoved);
    EXPECT_EQ(choice.page, 2);
    random = 2;
    EXPECT_EQ(ChooseOptResult(figures, pages, cursor, next).page, 1);
}

TEST(OptResultChoice, OffersTheBandAndTheNewsOnlyWhenTheyMayShow) {
    const auto pages = TestPages();
    const auto from = [&](OptResultFigures figures, int cursor) {
        figures.memoryLoad = 10;
        return ChooseOptResult(figures, pages, cursor, [] { return 0; });
    };
    EXPECT_EQ(from(Figures(), 3).page, -1);
    EXPECT_EQ(from(Figures().band(), 3).info.text, L"band");

    const auto news = from(Figures().latest(L"Rain", L"http://n/a b\"c"), 4);
    EXPECT_EQ(news.page, 4);
    EXPECT_EQ(news.info.text, L"News: Rain");
    EXPECT_EQ(news.info.command, L"open \"http://n/a%20b%22c\"");
    EXPECT_EQ(news.info.link, L"http://n/a b\"c");
    // A switched-off reader gives no title: the page fails rather than show a bare "XXX".
    EXPECT_EQ(from(Figures().latest(L"", L"http://n/"), 4).page, -1);
}

TEST(OptResultText, KeepsItsPagesWhenTheFileIsMissingOrDamaged) {
    rz::test::ScratchFolder folder;
    ::CreateDirectoryW((folder / L"data").c_str(), nullptr);
    KOptResultText texts(folder.path());
    EXPECT_FALSE(texts.Load());
    texts.BuildDefaultPages();
    EXPECT_EQ(Names(texts.pages()), L"deepopttxt normaltxt ");

    folder.Put(L"data\\optresulttxt2.xml", "<config><page name=\"half\"");
    EXPECT_FALSE(texts.Load());
    EXPECT_EQ(Names(texts.pages()), L"deepopttxt normaltxt ");

    folder.Put(L"data\\optresulttxt2.xml", kPagesXml);
    EXPECT_TRUE(texts.Load());
    EXPECT_EQ(texts.pages().size(), 6u);
}

TEST(OptResultText, ReplacesEveryPageOfTheLastSkin) {
    rz::test::ScratchFolder folder;
    KOptResultText texts(folder.path());
    texts.BuildDefaultPages();
    const std::string skin =
        "<config><page name=\"autochangeskintxt\"><t txt=\"s\"/></page><page name=\"skinextra\"><t "
        "txt=\"e\"/></page></config>";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(texts.ApplySkinPages(skin));
    EXPECT_EQ(Names(texts.pages()), L"deepopttxt normaltxt autochangeskintxt skinextra ");
    EXPECT_FALSE(texts.ApplySkinPages(std::string("<config><page")));
    EXPECT_EQ(Names(texts.pages()), L"deepopttxt normaltxt ");
    EXPECT_TRUE(texts.ApplySkinPages(skin));
    EXPECT_FALSE(texts.ApplySkinPages(std::nullopt));
    EXPECT_EQ(Names(texts.pages()), L"deepopttxt normaltxt ");
}

TEST(OptResultDownload, RetriesFailuresUntilFiveAttempts) {
    const struct {
        bool ok;
        int before;
        bool retry;
    } cases[] = {{false, 0, true}, {false, 3, true}, {false, 4, false}, {true, 0, false}};
    for (const auto& c : cases) EXPECT_EQ(ShouldRetryOptResultDownload(c.ok, c.before), c.retry) << c.before;
}

namespace {

class OptResultPack : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rz::test::FindLoopbackHttp(m_server));
        ASSERT_TRUE(::CreateDirectoryW((m_folder / L"data").c_str(), nullptr));
        m_source = OptResultDownloadSource::Default();
        m_source.moduleFolder = m_folder.path();
        m_source.tryNo = 7;
    }
    std::wstring Server(const wchar_t* pack) const {
        return rz::Format(L"http://127.0.0.1:%d/%s/", m_server.httpPort, pack);
    }
    // Runs one attempt on the download thread and answers its outcome.
    bool Attempt() {
        KOptResultDownload download;
        std::atomic<int> outcome{-1};
        EXPECT_TRUE(download.Start(m_source, [&](bool ok) { outcome = ok ? 1 : 0; }));
        EXPECT_TRUE(rz::test::WaitFor([&] { return outcome != -1; }));
        download.Stop();
        return outcome == 1;
    }

    rz::test::LoopbackHttp m_server;
    rz::test::ScratchFolder m_folder;
    OptResultDownloadSource m_source;
};

}  // namespace

TEST_F(OptResultPack, AServedPackReplacesTheBuiltInTexts) {
    KOptResultText texts(m_folder.path());
    texts.BuildDefaultPages();
    m_source.server = Server(L"textpack");
    ASSERT_TRUE(Attempt());
    ASSERT_TRUE(texts.Load());
    ASSERT_EQ(Names(texts.pages()), L"loopbackpage ");
    int cursor = 0;
    const auto choice = ChooseOptResult(Figures().load(10), texts.pages(), cursor, [] { return 0; });
    EXPECT_EQ(choice.info.text, L"Served text XXX");
    EXPECT_FALSE(rz::FileExists(m_folder / L"data\\optresulttxt2.unpack"));
}

TEST_F(OptResultPack, ADamagedOrMissingPackLeavesTheOldFile) {
    const std::string old = "<config><page name=\"old\"><t txt=\"o\"/></page></config>";
    m_folder.Put(L"data\\optresulttxt2.xml", old);
    const struct {
        const char* what;
        std::wstring server;
    } cases[] = {
        {"damaged archive", Server(L"damagedpack")},
        {"no pack served", Server(L"nopack")},
        {"no server set", L""},
    };
    for (const auto& c : cases) {
        m_source.server = c.server;
        EXPECT_FALSE(Attempt()) << c.what;
        EXPECT_EQ(rz::test::ReadFileBytes(m_folder / L"data\\optresulttxt2.xml"), old) << c.what;
    }
}

TEST_F(OptResultPack, StoppingEndsAnAttemptWithoutReportingIt) {
    std::atomic<bool> entered{false}, reported{false};
    m_source.server = L"http://127.0.0.1:1/";
    m_source.download = [&](const std::wstring&, const std::wstring&, const std::atomic<bool>& closing) {
        entered = true;
        while (!closing) ::Sleep(1);
        return true;
    };
    KOptResultDownload download;
    ASSERT_TRUE(download.Start(m_source, [&](bool) { reported = true; }));
    ASSERT_TRUE(rz::test::WaitFor([&] { return entered.load(); }));
    EXPECT_FALSE(download.Start(m_source, nullptr));
    download.Stop();
    EXPECT_FALSE(download.running());
    EXPECT_FALSE(reported);
    EXPECT_FALSE(download.Start(m_source, nullptr));
}

#include "common/pop/k_hot_pop_news_reader.h"
#include "common/win.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

using rz::test::ReadFileBytes;
using rz::test::ScratchFolder;

namespace {

constexpr int64_t kMade = 1800000000;

std::string Package(int64_t made, const std::string& page = "page.xml", const std::string& extra = "") {
    return "[com]\r\nt=" + std::to_string(made) + "\r\np=" + page + "\r\n" + extra;
}

// A page with headlines "n0" .. "n{count-1}", each linking to "http://e/{i}".
std::string Page(int count) {
    std::string items;
    for (int i = 0; i < count; ++i)
        items += "<NewsItem title=\"n" + std::to_string(i) + "\" link=\"http://e/" + std::to_string(i) + "\"/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><multi_page><page_0><NewsGroup>" + items +
           "</NewsGroup></page_0></multi_page></data>";
}

struct Outcome {
    int result;
    std::wstring title;
};

Outcome LoadOnce(const ScratchFolder& folder, int64_t now = kMade) {
    HotPopNews headline;
    KHotPopNewsReader reader(folder.path());
    const int result = reader.Load(headline, now);
    return {result, headline.title};
}

}  // namespace

TEST(HotPopNewsReader, AnswersWhyAPackageGivesNoHeadline) {
    const std::string okPage = Page(2);
    const struct {
        const char* what;
        std::string package;
        std::string page;
        int64_t now;
        int result;
        std::wstring title;
    } cases[] = {
        {"fresh", Package(kMade), okPage, kMade + 86400, 0, L"n0"},
        {"a day and a second old", Package(kMade), okPage, kMade + 86401, 1, L""},
        {"made in the future", Package(kMade), okPage, kMade - 5000, 0, L"n0"},
        {"no time", "[com]\r\np=page.xml\r\n", okPage, kMade, 2, L""},
        {"switched off", Package(kMade, "page.xml", "switch=0\r\n"), okPage, kMade, 0, L""},
        {"no settings file", "", okPage, kMade, 2, L""},
        {"page not named", Package(kMade, ""), okPage, kMade, 4, L""},
        {"page missing", Package(kMade, "other.xml"), okPage, kMade, 4, L""},
        {"page outside the folder", Package(kMade, "..\\page.xml"), okPage, kMade, 4, L""},
        {"page in a subfolder", Package(kMade, "sub/page.xml"), okPage, kMade, 4, L""},
        {"page damaged", Package(kMade), "<data><multi_page>", kMade, 5, L""},
        {"no page list", Package(kMade), "<data><page_0/></data>", kMade, 6, L""},
        {"no usable headline", Package(kMade),
         "<data><multi_page><page_0><NewsGroup><NewsItem title=\"t\"/><NewsItem link=\"l\"/></NewsGroup>"
         "</page_0></multi_page></data>",
         kMade, 7, L""},
        {"headline on another page only", Package(kMade),
         "<data><multi_page><page_1><NewsGroup><NewsItem title=\"t\" link=\"l\"/></NewsGroup></page_1>"
         "</multi_page></data>",
         kMade, 7, L""},
    };
    for (const auto& c : cases) {
        // The package lies one folder down, with a page above it that it must not reach.
        ScratchFolder outside;
        outside.Put(L"page.xml", okPage);
        ASSERT_TRUE(::CreateDirectoryW((outside / L"hot").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW((outside / L"hot\\sub").c_str(), nullptr));
        outside.Put(L"hot\\sub\\page.xml", okPage);
        if (!c.package.empty()) outside.Put(L"hot\\trovil.dat", c.package);
        outside.Put(L"hot\\page.xml", c.page);
        HotPopNews headline;
        KHotPopNewsReader reader(outside / L"hot\\");
        EXPECT_EQ(reader.Load(headline, c.now), c.result) << c.what;
        EXPECT_EQ(headline.title, c.title) << c.what;
        EXPECT_EQ(ReadFileBytes(outside / L"hot\\news_reader_record.xml").empty(), c.title.empty()) << c.what;
    }
}

TEST(HotPopNewsReader, OffersEachHeadlineOnceAndForgetsAllButTheLast30) {
    ScratchFolder folder;
    folder.Put(L"trovil.dat", Package(kMade));
    folder.Put(L"page.xml", Page(31));
    HotPopNews headline;
    KHotPopNewsReader reader(folder.path());
    ASSERT_EQ(reader.Load(headline, kMade), 0);
    EXPECT_EQ(headline.title, L"n0");
    EXPECT_EQ(headline.link, L"http://e/0");
    for (int i = 1; i < 31; ++i) {
        ASSERT_EQ(reader.Load(headline, kMade), 0) << i;
        EXPECT_EQ(headline.title, L"n" + std::to_wstring(i));
    }
    EXPECT_EQ(reader.LastOffered(), L"n30");
    // The history kept the last 30, so the first headline is fresh again.
    ASSERT_EQ(reader.Load(headline, kMade), 0);
    EXPECT_EQ(headline.title, L"n0");
    EXPECT_EQ(reader.OfferedTitles().front(), L"n1") << "the history was read back from the file";
    EXPECT_EQ(reader.OfferedTitles().size(), 31u);
}

TEST(HotPopNewsReader, LeavesTheHistoryAloneWhenEverythingWasOffered) {
    ScratchFolder folder;
    folder.Put(L"trovil.dat", Package(kMade));
    folder.Put(L"page.xml", Page(1));
    ASSERT_EQ(LoadOnce(folder).title, L"n0");
    const std::string history = ReadFileBytes(folder / L"news_reader_record.xml");
    EXPECT_NE(history.find("standalone=\"yes\""), std::string::npos);
    EXPECT_EQ(LoadOnce(folder).result, 3);
    EXPECT_EQ(ReadFileBytes(folder / L"news_reader_record.xml"), history);
}

TEST(HotPopNewsReader, ADamagedHistoryCountsAsEmpty) {
    ScratchFolder folder;
    folder.Put(L"trovil.dat", Package(kMade));
    folder.Put(L"page.xml", Page(2));
    folder.Put(L"news_reader_record.xml", "<root><history><news title=\"n0\"/>");
    const Outcome outcome = LoadOnce(folder);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.title, L"n0");
}

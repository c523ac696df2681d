#include "glidepad/boot_opt_push_news.h"
#include "common/win.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace rz;
using rz::test::ScratchFolder;

namespace {

std::string NewsXml(int items) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><boot>";
    for (int i = 1; i <= items; ++i) {
        xml += "<item caption=\"news " + std::to_string(i) + "\" url=\"https://example.invalid/" + std::to_string(i) +
               "\"/>";
    }
    return xml + "</boot>";
}

std::string History(const std::string& id) { return "[news]\r\nitem0=" + id + "\r\n"; }

}  // namespace

TEST(BootOptPushNews, ReadsTheCurrentNewsUpToFiveItems) {
    const struct {
        const char* what;
        std::string history;  // empty: no history file
        std::string xml;      // empty: no news file
        bool result;
        size_t items;  // 99: the list is left as it was
    } cases[] = {
        {"eight items", History("n42"), NewsXml(8), true, 5},
        {"two items", History("n42"), NewsXml(2), true, 2},
        {"no history", "", NewsXml(3), true, 99},
        {"no current news", History(""), NewsXml(3), true, 99},
        {"no news file", History("n42"), "", true, 99},
        {"id leaves the folder", History("..\\..\\n42"), NewsXml(3), true, 99},
        {"broken file", History("n42"), "<boot><item", false, 99},
        {"no items", History("n42"), "<boot><other/></boot>", false, 99},
    };
    for (const auto& c : cases) {
        ScratchFolder root;
        ::CreateDirectoryW((root / L"data").c_str(), nullptr);
        const std::wstring folder = root / L"data\\push_news_bootoptpop\\";
        ::CreateDirectoryW(folder.c_str(), nullptr);
        ::CreateDirectoryW((folder + L"temp").c_str(), nullptr);
        ::CreateDirectoryW((folder + L"temp\\n42").c_str(), nullptr);
        if (!c.history.empty()) root.Put(L"data\\push_news_bootoptpop\\History.ini", c.history);
        if (!c.xml.empty()) root.Put(L"data\\push_news_bootoptpop\\temp\\n42\\c.xml", c.xml);
        // The escaping id would find this file if it were followed.
        ::CreateDirectoryW((root / L"data\\n42").c_str(), nullptr);
        root.Put(L"data\\n42\\c.xml", NewsXml(3));

        std::vector<BootOptNewsItem> items(99);
        EXPECT_EQ(LoadBootOptPushNews(root.path(), items), c.result) << c.what;
        EXPECT_EQ(items.size(), c.items) << c.what;
        if (c.items != 99 && !items.empty()) {
            EXPECT_EQ(items.front().caption, L"news 1") << c.what;
            EXPECT_EQ(items.back().url, L"https://example.invalid/" + std::to_wstring(c.items)) << c.what;
        }
    }
}

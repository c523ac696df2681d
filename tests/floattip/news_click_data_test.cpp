/*
 * Checks the store of news clicks, which lives in an XML file under a module folder's data
 * directory. Each test builds a scratch folder, writes items or settings into it, opens a
 * KNewsClickData on it and compares the ids it holds. Old and incomplete items drop out on
 * opening; Add() gives the next id and saves, so another object on the same folder sees the click.
 */
#include "floattip/k_news_click_data.h"

#include "common/win.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>
#include <vector>

namespace {

constexpr int kDay = 86400;

// A module folder with data\ and, when given, the push-message settings.
class ClickFolder : public rz::test::ScratchFolder {
public:
    // Without a number of days no settings file is written, which leaves the store on its default.
    explicit ClickFolder(const char* autoDeleteDays = nullptr) {
        ::CreateDirectoryW((*this / L"data").c_str(), nullptr);
        if (autoDeleteDays) {
            ::CreateDirectoryW((*this / L"ressrc").c_str(), nullptr);
            ::CreateDirectoryW((*this / L"ressrc\\chs").c_str(), nullptr);
            Put(L"ressrc\\chs\\push_msg_cfg.ini",
                std::string("[news_click_file]\r\nauto_delete_days=") + autoDeleteDays + "\r\n");
        }
    }
    void Items(const std::string& items) const {
        Put(L"data\\newsclickdata.xml", "<?xml version=\"1.0\"?><root>" + items + "</root>");
    }
    static std::string Item(int id, int64_t time, const char* source) {
        return "<item id=\"" + std::to_string(id) + "\" time=\"" + std::to_string(time) + "\" source=\"" + source +
               "\"/>";
    }
};

int Now() { return static_cast<int>(std::time(nullptr)); }

std::vector<int> Ids(const KNewsClickData& data) {
    std::vector<int> ids;
    for (const auto& record : data.records()) ids.push_back(record.id);
    return ids;
}

}  // namespace

TEST(NewsClickData, DropsRecordsOlderThanTheSettingOnOpening) {
    const int now = Now();
    // Item 0 is 21 days and a minute old and item 1 a minute short of 20 days, so a slow run does
    // not change the outcome. 99999999 days are about 8.6 * 10^12 seconds; cut to 32 bits, that
    // limit could drop items that must stay.
    const struct {
        const char* what;
        const char* days;
        std::vector<int> kept;
    } cases[] = {
        {"default of 20 days", nullptr, {1, 2}},
        {"one day", "1", {2}},
        {"a setting that overflows 32 bits", "99999999", {0, 1, 2}},
    };
    for (const auto& c : cases) {
        ClickFolder folder(c.days);
        folder.Items(ClickFolder::Item(0, now - 21 * kDay - 60, "old") +
                     ClickFolder::Item(1, now - 20 * kDay + 60, "kept") + ClickFolder::Item(2, now, "new"));
        KNewsClickData data(folder.path());
        EXPECT_EQ(Ids(data), c.kept) << c.what;
    }
}

TEST(NewsClickData, AddsUnderTheNextIdAndSkipsIncompleteItems) {
    const int now = Now();
    ClickFolder folder;
    {
        KNewsClickData data(folder.path());
        EXPECT_EQ(data.Add(now, L"首页"), 1);
        EXPECT_EQ(Ids(data), std::vector<int>{0});
    }
    // Item 4 is too old and item 6 has no source, so only 5 remains. The next id follows from what
    // was kept: 5 + 1 = 6, although the skipped item used that number.
    folder.Items(ClickFolder::Item(4, now - 30 * kDay, "old") + ClickFolder::Item(5, now, "a") +
                 "<item id=\"6\" time=\"1\"/>");
    KNewsClickData data(folder.path());
    EXPECT_EQ(Ids(data), std::vector<int>{5});
    EXPECT_EQ(data.Add(now, L"b"), 1);

    KNewsClickData reread(folder.path());
    ASSERT_EQ(Ids(reread), (std::vector<int>{5, 6}));
    EXPECT_EQ(reread.records()[1].source, L"b");
    EXPECT_EQ(reread.records()[1].time, now);
    // Saving writes only the kept records, so the incomplete item is gone from the file. The
    // closing quote keeps the search from matching a current time that begins with 1.
    EXPECT_EQ(rz::test::ReadFileBytes(folder / L"data\\newsclickdata.xml").find("time=\"1\""), std::string::npos);
}

TEST(NewsClickData, ReportsAFailedSave) {
    rz::test::ScratchFolder noDataFolder;
    KNewsClickData data(noDataFolder.path());
    // The scratch folder has no data directory, so the file cannot be written and Add() returns 0.
    EXPECT_EQ(data.Add(Now(), L"x"), 0);
}

TEST(NewsClickData, KeepsTheClicksOfEveryThread) {
    ClickFolder folder;
    const int now = Now();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Each thread has its own object on the same file, so a lock inside one object would
            // not be enough. If two threads read the file before either wrote, a click would be
            // lost or an id used twice; 4 * 10 clicks must give 0 to 39.
            KNewsClickData data(folder.path());
            for (int i = 0; i < 10; ++i) EXPECT_EQ(data.Add(now, L"tip"), 1);
        });
    }
    for (auto& thread : threads) thread.join();
    KNewsClickData data(folder.path());
    std::vector<int> expected(40);
    for (int i = 0; i < 40; ++i) expected[i] = i;
    EXPECT_EQ(Ids(data), expected);
}

#include "common/module_path.h"
#include "common/pop/push_group_pop_control.h"
#include "common/pop/push_msg_history.h"
#include "common/time/time.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

using rz::test::ReadFileBytes;
using rz::test::ScratchFolder;

namespace {

constexpr int kScene = 202;

// A host folder whose configuration and history files a test writes first.
class HostFolder {
public:
    HostFolder() { EXPECT_TRUE(rz::CreateDirectoryTree(folder / L"ressrc\\chs")); }
    void PushConfig(const std::string& text) const { folder.Put(L"ressrc\\chs\\push_msg_cfg.ini", text); }
    void PushHistory(const std::string& text) const { folder.Put(L"ressrc\\chs\\push_msg_history.ini", text); }
    void SceneConfig(const std::string& text) const { folder.Put(L"ressrc\\chs\\push_msg_202_cfg.ini", text); }
    void SceneHistory(const std::string& text) const {
        EXPECT_TRUE(rz::CreateDirectoryTree(folder / L"data\\rcmdv2sp01"));
        folder.Put(L"data\\rcmdv2sp01\\push_msg_202_history.ini", text);
    }

    ScratchFolder folder;
};

std::string Stored(int lastIndex) { return "[history_list]\r\nlast_index=" + std::to_string(lastIndex) + "\r\n"; }

}  // namespace

TEST(PushHistory, AFreshMachineHasNeverPopped) {
    HostFolder host;
    const PushMsgHistory news(host.folder.path());
    EXPECT_EQ(news.PopTime(), 0);
    EXPECT_EQ(news.Ring(), std::vector<int32_t>(10, 0));
    EXPECT_TRUE(news.IsPopped(0));
    EXPECT_EQ(news.RequestPeriod(), 300000u);
    EXPECT_EQ(news.FirstPeriod(), 600000u);
    EXPECT_EQ(news.DaysWatch(), 7u);
    EXPECT_EQ(news.ClickCount(), 2u);

    const PushGroupPopControl scene(host.folder.path(), kScene);
    EXPECT_EQ(scene.PopTime(), 0);
    EXPECT_EQ(scene.Ring(), std::vector<int32_t>(10, 0));
    EXPECT_EQ(scene.RequestPeriod(), 1800000u);
    EXPECT_EQ(scene.FirstPeriod(), 900000u);
}

TEST(PushHistory, ConfigurationsSetTheWaitsAndTheRing) {
    HostFolder host;
    host.PushConfig(
        "[debug]\r\nrequest_period=1000\r\nfirst_period=2000\r\n[condition]\r\ndays_watch=3\r\nclick_count=5\r\n"
        "[history]\r\nlimit=4\r\n");
    host.SceneConfig("[Period]\r\nFirst_Period=3000\r\nrequest_period=4000\r\n[history]\r\nlimit=2\r\n");
    const PushMsgHistory news(host.folder.path());
    EXPECT_EQ(news.RequestPeriod(), 1000u);
    EXPECT_EQ(news.FirstPeriod(), 2000u);
    EXPECT_EQ(news.DaysWatch(), 3u);
    EXPECT_EQ(news.ClickCount(), 5u);
    EXPECT_EQ(news.Ring().size(), 4u);
    const PushGroupPopControl scene(host.folder.path(), kScene);
    EXPECT_EQ(scene.FirstPeriod(), 3000u);
    EXPECT_EQ(scene.RequestPeriod(), 4000u);
    EXPECT_EQ(scene.Ring().size(), 2u);
}

// After `limit` further pops a group falls out of the ring; the history survives a restart.
TEST(PushHistory, PopsAreRememberedUntilTheRingMovesOn) {
    HostFolder host;
    host.PushConfig("[history]\r\nlimit=3\r\n");
    host.SceneConfig("[history]\r\nlimit=3\r\n");
    const int64_t before = rz::time::KTime::GetCurrentTime().GetTime();
    {
        PushMsgHistory news(host.folder.path());
        PushGroupPopControl scene(host.folder.path(), kScene);
        for (int32_t group : {11, 12, 13}) {
            news.RecordPop(group);
            scene.RecordPop(group);
        }
        EXPECT_FALSE(news.IsPopped(0));
        EXPECT_GE(news.PopTime(), int32_t(before));
        EXPECT_GE(scene.PopTime(), before);
        news.RecordPop(14);
        scene.RecordPop(14);
    }
    const PushMsgHistory news(host.folder.path());
    const PushGroupPopControl scene(host.folder.path(), kScene);
    EXPECT_EQ(news.Ring(), (std::vector<int32_t>{14, 12, 13}));
    EXPECT_EQ(scene.Ring(), (std::vector<int32_t>{14, 12, 13}));
    EXPECT_FALSE(news.IsPopped(11));
    EXPECT_FALSE(scene.IsPopped(11));
    EXPECT_GE(news.PopTime(), int32_t(before));
    EXPECT_GE(scene.PopTime(), before);
}

// A limit below 1 would divide by zero and a stored index outside the ring would write past it.
TEST(PushHistory, BadLimitsAndIndexesStayInsideTheRing) {
    const struct {
        const char* what;
        int limit;
        int lastIndex;
        size_t size;
        size_t newsSlot;
        size_t sceneSlot;
    } cases[] = {
        {"in the ring", 4, 2, 4, 2, 2},         {"limit 0", 0, 3, 10, 3, 3}, {"negative limit", -5, 1, 10, 1, 1},
        {"index past the ring", 4, 9, 4, 0, 1},  // the scene reduces it modulo the limit
        {"negative index", 4, -3, 4, 0, 0},
    };
    for (const auto& c : cases) {
        HostFolder host;
        host.PushConfig("[history]\r\nlimit=" + std::to_string(c.limit) + "\r\n");
        host.SceneConfig("[history]\r\nlimit=" + std::to_string(c.limit) + "\r\n");
        host.PushHistory(Stored(c.lastIndex));
        host.SceneHistory(Stored(c.lastIndex));
        PushMsgHistory news(host.folder.path());
        PushGroupPopControl scene(host.folder.path(), kScene);
        news.RecordPop(55);
        scene.RecordPop(55);
        ASSERT_EQ(news.Ring().size(), c.size) << c.what;
        ASSERT_EQ(scene.Ring().size(), c.size) << c.what;
        EXPECT_EQ(news.Ring()[c.newsSlot], 55) << c.what;
        EXPECT_EQ(scene.Ring()[c.sceneSlot], 55) << c.what;
    }
}

TEST(PushHistory, TheSceneHistoryIsWrittenWholeAsUtf8) {
    HostFolder host;
    PushGroupPopControl scene(host.folder.path(), kScene);
    scene.RecordPop(-7);
    const std::string text = ReadFileBytes(scene.HistoryPath());
    EXPECT_EQ(scene.HistoryPath(), host.folder / L"data\\rcmdv2sp01\\push_msg_202_history.ini");
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("[history_list]"), std::string::npos);
    EXPECT_NE(text.find("last_index=1"), std::string::npos);
    EXPECT_NE(text.find("popgroup0=-7"), std::string::npos);
    EXPECT_NE(text.find("popgroup9=0"), std::string::npos);
    EXPECT_EQ(&PushGroupPopControl::Get(203), &PushGroupPopControl::Get(203));
}

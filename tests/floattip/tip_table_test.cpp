#include "floattip/tip_table.h"
#include "fake_tip.h"

#include <gtest/gtest.h>

namespace {

using floattip_test::FakeTip;
using floattip_test::TipRecord;

class TipTable : public ::testing::Test {
protected:
    ~TipTable() override {
        for (IKFloatTip* tip : table.TakeAll()) tip->Destroy();
    }
    FakeTip* Add(const wchar_t* name, int priority, int timeout = 0, DWORD tick = 0) {
        auto* tip = new FakeTip(name, priority, record);
        TipEntry entry;
        entry.tip = tip;
        entry.timeout = timeout;
        entry.showTick = tick;
        table.Insert(name, std::move(entry));
        return tip;
    }
    KTipTable table;
    std::shared_ptr<TipRecord> record = std::make_shared<TipRecord>();
};

TEST_F(TipTable, TimesOutOnlyShownTipsAfterTheirTimeout) {
    FakeTip* timed = Add(L"a", 5, 5);
    Add(L"pending", 5, 5);
    Add(L"forever", 5, 0);
    const auto shown = table.TakePending(1000);  // all three shown at tick 1000
    ASSERT_EQ(shown.size(), 3u);
    bool emptied = false;
    EXPECT_TRUE(table.TimeoutPass(5999, emptied).empty());
    EXPECT_FALSE(table.FindEntryByTip(timed)->closing);
    EXPECT_TRUE(table.TimeoutPass(6000, emptied).empty());
    EXPECT_TRUE(table.FindEntryByTip(timed)->closing);
    EXPECT_FALSE(table.FindEntryByTip(timed)->forced) << "a time-out is not a forced close";
    EXPECT_EQ(record->lastReason, kCloseReasonTimeout);
    EXPECT_EQ(record->closeRequests, 2) << "both tips of timeout 5, neither the one of 0";
}

TEST_F(TipTable, PendingTipsWaitWhileADelaySourceIsSet) {
    Add(L"a", 5, 1);
    table.SetDelayShow(7, 1);
    EXPECT_TRUE(table.TakePending(0).empty());
    bool emptied = false;
    (void)table.TimeoutPass(100000, emptied);
    EXPECT_EQ(record->closeRequests, 0) << "a pending tip cannot time out";
    table.SetDelayShow(7, 0);
    EXPECT_EQ(table.TakePending(0).size(), 1u);
}

TEST_F(TipTable, RemovesClosedTipsAndTellsWhenTheTableEmptied) {
    FakeTip* a = Add(L"a", 5);
    FakeTip* b = Add(L"b", 5);
    ASSERT_TRUE(table.OnTipClose(a));
    bool emptied = true;
    auto removed = table.TimeoutPass(0, emptied);
    ASSERT_EQ(removed, std::vector<IKFloatTip*>{a});
    EXPECT_FALSE(emptied);
    removed.front()->Destroy();
    b->Close();  // state 3 with tag 1 and no children is done even unreported
    removed = table.TimeoutPass(0, emptied);
    ASSERT_EQ(removed, std::vector<IKFloatTip*>{b});
    EXPECT_TRUE(emptied);
    removed.front()->Destroy();
    (void)table.TimeoutPass(0, emptied);
    EXPECT_FALSE(emptied) << "told once";
}

TEST_F(TipTable, ClosingAParentAsksItsOpenChildren) {
    FakeTip* parent = Add(L"parent", 5);
    FakeTip* child = Add(L"child", 5);
    table.FindEntryByTip(parent)->children.insert(child);
    table.FindEntryByTip(parent)->keys = {4, 9};
    table.FindEntryByTip(parent)->closing = true;
    const auto event = table.OnTipClose(parent);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->tipName, L"parent");
    EXPECT_EQ(event->timeoutQuit, 1);
    EXPECT_EQ(event->keys, (std::vector<int>{4, 9}));
    EXPECT_TRUE(table.FindEntryByTip(child)->closing);
    EXPECT_FALSE(table.FindEntryByTip(child)->forced);
    EXPECT_FALSE(table.OnTipClose(parent)) << "a second close fires nothing";
}

TEST_F(TipTable, PrioritiesCompareUnsignedAndIncludeChildren) {
    table.SetBasePriority(30);
    EXPECT_EQ(table.GetMinAdmitPriority(), 30u);
    FakeTip* low = Add(L"low", 12);
    FakeTip* child = Add(L"child", 63);
    table.FindEntryByTip(low)->children.insert(child);
    EXPECT_EQ(table.GetTreePriority(low), 63u);
    EXPECT_EQ(table.GetMinAdmitPriority(), 63u);
    FakeTip* top = Add(L"top", -1);
    EXPECT_EQ(table.GetMinAdmitPriority(), 0xFFFFFFFFu);
    EXPECT_FALSE(table.CloseLowerPriority(nullptr, 50, 2)) << "12 is held up by its child's 63";
    EXPECT_FALSE(table.FindEntryByTip(low)->forced);
    EXPECT_TRUE(table.CloseLowerPriority(low, -1, 2));
    EXPECT_TRUE(table.FindEntryByTip(top)->forced) << "-1 closes every other";
    EXPECT_TRUE(table.FindEntryByTip(child)->forced);
    EXPECT_FALSE(table.FindEntryByTip(low)->forced) << "the excepted tip stays";
}

TEST_F(TipTable, ClosesByNameAndKey) {
    Add(L"a", 5);
    table.FindEntryByTip(Add(L"a", 5))->keys = {7};
    EXPECT_FALSE(table.CloseByNameKey(L"a", 8, 3));
    EXPECT_TRUE(table.CloseByNameKey(L"a", 7, 3));
    EXPECT_EQ(record->closeRequests, 1);
    EXPECT_FALSE(table.CloseByNameKey(L"a", 7, 3)) << "already forced";
    EXPECT_TRUE(table.CloseByNameKey(L"a", 0, 3));
    EXPECT_FALSE(table.CloseByNameKey(L"b", 0, 3));
}

TEST(TipSources, CheckShowTipHonoursOneIgnoredSource) {
    const struct {
        const char* what;
        std::vector<int> disabled;
        int ignored;
        bool show;
    } cases[] = {
        {"none disabled", {}, -1, true},          {"3 disabled, none ignored", {3}, -1, false},
        {"3 disabled and ignored", {3}, 3, true}, {"3 and 4 disabled, 3 ignored", {3, 4}, 3, false},
        {"4 disabled, 3 ignored", {4}, 3, false},
    };
    for (const auto& c : cases) {
        KTipTable table;
        for (int source : c.disabled) table.SetEnabled(source, 0, 20);
        EXPECT_EQ(table.CheckShowTip(c.ignored), c.show) << c.what;
    }
    KTipTable table;
    table.SetEnabled(3, 0, 20);
    table.SetEnabled(3, 1, 21);
    EXPECT_TRUE(table.CheckShowTip(-1));
    EXPECT_EQ(table.DisabledReason(), 21);
}

TEST_F(TipTable, CurrentNameIsTheLastClosedForOneSecondUnlessATipIsShown) {
    FakeTip* tip = Add(L"a", 5);
    table.FindEntryByTip(tip)->closing = true;
    table.FindEntryByTip(tip)->forced = true;
    ASSERT_EQ(table.TakeDueCloses(5000).size(), 1u);
    EXPECT_EQ(table.GetCurrentTipName(5999), L"a");
    EXPECT_EQ(table.GetCurrentTipName(6000), L"");
    FakeTip* shown = Add(L"b", 5);
    shown->Show(0, 0, 1);
    EXPECT_EQ(table.GetCurrentTipName(5500), L"b");
    EXPECT_EQ(table.ShowingTip(), shown);
}

TEST(TipRepeat, RefusesTheSameNameWithinTenSeconds) {
    KTipTable table;
    EXPECT_FALSE(table.RepeatedTooSoon(L"a", 1000, false));
    EXPECT_TRUE(table.RepeatedTooSoon(L"a", 10999, false));
    EXPECT_FALSE(table.RepeatedTooSoon(L"a", 5000, true)) << "the user asked";
    EXPECT_TRUE(table.RepeatedTooSoon(L"a", 14999, false)) << "the user's request stored its tick";
    EXPECT_FALSE(table.RepeatedTooSoon(L"a", 15000, false));
    EXPECT_FALSE(table.RepeatedTooSoon(L"b", 15000, false));
}

}  // namespace

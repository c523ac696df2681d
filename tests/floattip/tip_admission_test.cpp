#include "floattip/tip_admission.h"
#include "common/pellix/k_pellix_params.h"
#include "fake_tip.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using floattip_test::FakeTip;
using floattip_test::TipRecord;

struct FakeEnv final : TipAdmissionEnv {
    int ballShow = 1;
    int petId = 990001;
    bool bigDisplay = false;
    bool office = false;
    bool noInterrupt = false;
    bool popAllowed = true;
    int popQuestions = 0;
    int64_t seconds = 1'700'000'000;
    DWORD tick = 100000;
    std::map<std::wstring, int> priorities{{L"plain", 20},        {L"strong", 60},           {L"seppdup_mem_tip", 5},
                                           {L"push_msg_tip", 52}, {L"tip_when_autohide", 1}, {L"top", -1}};
    std::vector<std::pair<int, int>> reports;
    std::shared_ptr<TipRecord> record = std::make_shared<TipRecord>();
    std::vector<std::wstring> created;

    int BallShowSetting() override { return ballShow; }
    int ActivePetId() override { return petId; }
    bool HasExternalMonitor() override { return bigDisplay; }
    bool IsOfficeInFront() override { return office; }
    bool IsNoInterruptSet() override { return noInterrupt; }
    bool ShouldPop(int) override {
        ++popQuestions;
        return popAllowed;
    }
    int64_t NowSeconds() override { return seconds; }
    DWORD NowTick() override { return tick; }
    POINT CursorPos() override { return {3, 4}; }
    pellix::IParamBag* NewBag() override { return CreatePellixParamBag(); }
    IKFloatTip* CreateTip(const std::wstring& name) override {
        const auto found = priorities.find(name);
        if (found == priorities.end()) return nullptr;
        created.push_back(name);
        return new FakeTip(name, found->second, record);
    }
    void ReportRefusal(int type, int reason) override { reports.emplace_back(type, reason); }
    void Log(const std::wstring&) override {}
};

// The serialised text of a bag of integers.
std::wstring BagText(std::initializer_list<std::pair<const wchar_t*, int>> values) {
    KPellixParams bag;
    for (const auto& [name, value] : values) bag.Bag()->SetInt(name, value);
    return bag.Bag()->ToText();
}

class TipAdmission : public ::testing::Test {
protected:
    ~TipAdmission() override {
        for (IKFloatTip* tip : table.TakeAll()) tip->Destroy();
    }
    int Ask(const wchar_t* name, std::initializer_list<std::pair<const wchar_t*, int>> config = {},
            std::initializer_list<std::pair<const wchar_t*, int>> param = {}, int key = 0) {
        KPellixParams request;
        request.Bag()->SetString(L"tipname", name);
        request.Bag()->SetInt(L"key", key);
        request.Bag()->SetString(L"param", BagText(param).c_str());
        request.Bag()->SetString(L"config", BagText(config).c_str());
        return AdmitTip(table, request.Bag(), env).code;
    }
    KTipTable table;
    FakeEnv env;
};

TEST_F(TipAdmission, RefusesInTheOrderOfItsChecks) {
    const struct {
        const char* what;
        void (*set)(FakeEnv&, KTipTable&);
        int tipType;
        int code;
        int reason;
    } cases[] = {
        {"ball off", [](FakeEnv& e, KTipTable&) { e.ballShow = 0; }, 3, kTipBallOff, 6},
        {"pet active", [](FakeEnv& e, KTipTable&) { e.petId = 990002; }, 0, kTipBallOff, 6},
        {"ball off beats a push tip", [](FakeEnv& e, KTipTable&) { e.ballShow = 0; }, kPushTipType, kTipBallOff, 6},
        {"big display", [](FakeEnv& e, KTipTable&) { e.bigDisplay = e.office = true; }, 0, kTipBigDisplay, 5},
        {"office", [](FakeEnv& e, KTipTable&) { e.office = e.noInterrupt = true; }, 0, kTipOfficeOrRepeat, 8},
        {"source", [](FakeEnv&, KTipTable& t) { t.SetEnabled(4, 0, 33); }, 0, kTipSourceDisabled, 33},
        {"no interrupt", [](FakeEnv& e, KTipTable&) { e.noInterrupt = true; }, 0, kTipNoInterrupt, 4},
        {"push ignores source and no-interrupt",
         [](FakeEnv& e, KTipTable& t) {
             e.noInterrupt = true;
             t.SetEnabled(4, 0, 33);
         },
         kPushTipType, kTipAdmitted, 0},
    };
    for (const auto& c : cases) {
        KTipTable fresh;
        FakeEnv env;
        c.set(env, fresh);
        KPellixParams request;
        request.Bag()->SetString(L"tipname", L"plain");
        request.Bag()->SetString(L"config", BagText({{L"tiptype", c.tipType}}).c_str());
        EXPECT_EQ(AdmitTip(fresh, request.Bag(), env).code, c.code) << c.what;
        if (c.reason)
            EXPECT_EQ(env.reports, (std::vector<std::pair<int, int>>{{c.tipType, c.reason}})) << c.what;
        else
            EXPECT_TRUE(env.reports.empty()) << c.what;
        EXPECT_EQ(fresh.GetTipCount(), c.code == kTipAdmitted ? 1u : 0u) << c.what;
        for (IKFloatTip* tip : fresh.TakeAll()) tip->Destroy();
    }
}

TEST_F(TipAdmission, UserRequestSkipsTheEnvironmentAndTheRepeatRule) {
    env.office = env.noInterrupt = true;
    EXPECT_EQ(Ask(L"plain", {}, {{L"activetrigger", 1}}), kTipAdmitted);
    table.CloseByNameKey(L"plain", 0, 0);  // so that the next is not merged
    EXPECT_EQ(Ask(L"plain", {}, {{L"activetrigger", 1}}), kTipAdmitted);
}

TEST_F(TipAdmission, MergesIntoALiveTipOfTheSameName) {
    ASSERT_EQ(Ask(L"plain", {{L"timeout", 5}}, {}, 11), kTipAdmitted);
    env.tick += 3000;
    EXPECT_EQ(Ask(L"plain", {{L"timeout", 8}}, {}, 12), kTipAdmitted);
    ASSERT_EQ(table.GetTipCount(), 1u);
    const TipEntry& entry = table.EntriesView().begin()->second;
    EXPECT_EQ(entry.keys, (std::vector<int>{11, 12}));
    EXPECT_EQ(entry.timeout, 8);
    EXPECT_EQ(entry.showTick, env.tick);
    EXPECT_EQ(env.record->params, 2) << "the live tip got the new param bag";
    EXPECT_EQ(env.reports, (std::vector<std::pair<int, int>>{{0, kReportMerged}}));
    EXPECT_EQ(env.created.size(), 1u);
}

TEST_F(TipAdmission, RefusesARepeatWithinTenSecondsButNotTheAutoHideTip) {
    ASSERT_EQ(Ask(L"plain"), kTipAdmitted);
    table.CloseByNameKey(L"plain", 0, 0);
    env.tick += 9999;
    EXPECT_EQ(Ask(L"plain"), kTipOfficeOrRepeat);
    EXPECT_EQ(env.reports.back().second, kRefusedRepeat);
    env.tick += 1;
    EXPECT_EQ(Ask(L"plain"), kTipAdmitted);
    table.CloseByNameKey(L"plain", 0, 0);
    for (int i = 0; i < 3; ++i) {
        table.CloseByNameKey(L"tip_when_autohide", 0, 0);
        EXPECT_EQ(Ask(L"tip_when_autohide"), kTipAdmitted) << i;
    }
}

TEST_F(TipAdmission, PushTipsWaitThreeMinutesAfterThePopCentreRefused) {
    env.popAllowed = false;
    EXPECT_EQ(Ask(L"push_msg_tip"), kTipPopCentreRefused);
    env.popAllowed = true;
    env.seconds += 179;
    EXPECT_EQ(Ask(L"push_msg_tip"), kTipPushTimeLimit);
    EXPECT_EQ(env.popQuestions, 1) << "not asked during the limit";
    env.seconds -= 200;
    EXPECT_EQ(Ask(L"push_msg_tip"), kTipPushTimeLimit) << "a clock set back counts as within";
    env.seconds += 201;
    EXPECT_EQ(Ask(L"push_msg_tip"), kTipAdmitted);
    EXPECT_EQ(table.LastPushRefusal(), 0) << "the allowed answer cleared the limit";
    EXPECT_EQ(env.reports.back().second, kReportPushAdmitted);
}

TEST_F(TipAdmission, RenamesTheBigMemoryTipWithoutAskingThePopCentre) {
    EXPECT_EQ(Ask(L"speedup_mem_big_tip"), kTipAdmitted);
    EXPECT_EQ(env.created, std::vector<std::wstring>{L"seppdup_mem_tip"});
    EXPECT_EQ(env.popQuestions, 0);
    EXPECT_EQ(Ask(L"Plain"), kTipBadRequest) << "the factory compares with case";
    EXPECT_EQ(env.reports.back().second, kRefusedNoTip);
    EXPECT_EQ(GetPopId(L"PUSH_MSG_TIP"), kPushPopId) << "pop ids compare without case";
}

TEST_F(TipAdmission, AdmitsAtTheHighestPriorityUpAndClosesWeakerTips) {
    ASSERT_EQ(Ask(L"plain", {{L"timeout", 1}}), kTipAdmitted);  // 20
    EXPECT_EQ(Ask(L"seppdup_mem_tip"), kTipHigherPriorityUp);   // 5
    EXPECT_EQ(env.record->destroys, 1) << "the refused tip is destroyed";
    EXPECT_EQ(Ask(L"strong"), kTipAdmitted);  // 60 closes the 20
    const TipEntry* plain = table.FindLive(L"plain");
    EXPECT_EQ(plain, nullptr) << "the weaker tip is forced closed";
    EXPECT_EQ(Ask(L"top"), kTipAdmitted) << "-1 ranks above all";
}

TEST_F(TipAdmission, MalformedOrMissingBagsChangeNothing) {
    KPellixParams request;
    request.Bag()->SetString(L"tipname", L"plain");
    request.Bag()->SetString(L"config", L"\x01garbage{{");
    EXPECT_EQ(AdmitTip(table, request.Bag(), env).code, kTipBadRequest);
    EXPECT_EQ(AdmitTip(table, nullptr, env).code, kTipBadRequest);
    EXPECT_EQ(table.GetTipCount(), 0u);
    EXPECT_TRUE(env.reports.empty());
    EXPECT_TRUE(env.created.empty());
    EXPECT_EQ(Ask(L"plain"), kTipAdmitted) << "the refusal left no repeat tick behind";
}

}  // namespace

#include "common/module_path.h"
#include "common/pop/pop_content_rule.h"
#include "common/pop/pop_records.h"
#include "common/pop/push_group_pop_control.h"
#include "common/pop/push_msg_history.h"
#include "common/text.h"
#include "common/time/time.h"
#include "floattip/k_push_message_controller.h"
#include "floattip/k_vt_rcmd_controller.h"
#include "floattip/k_vt_request_loop.h"
#include "floattip/k_vt_rule_watcher.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

using rz::test::ScratchFolder;
using rz::test::WaitFor;

namespace {

constexpr int kTryNo = 7;
constexpr int kNewsGroup = 710002;

// A host folder that is also the pop channel's root, with the switch list, and a record of the
// tips asked for.
class PushWorld {
public:
    PushWorld() : channel(host.path()) {
        Switches("[2]\r\nwlswitch=7\r\n[202]\r\nwlswitch=7\r\n[203]\r\nwlswitch=7\r\n");
    }

    void Put(const std::wstring& relative, const std::string& bytes) const {
        EXPECT_TRUE(rz::CreateDirectoryTree(rz::GetDirOfPath(host / relative)));
        host.Put(relative, bytes);
    }
    void Remove(const std::wstring& relative) const { ::DeleteFileW((host / relative).c_str()); }
    void Switches(const std::string& text) const { Put(L"ressrc\\chs\\kswitchlist.ini", text); }
    void Index(const std::string& text) const { Put(L"vesko\\index.ini", "\xEF\xBB\xBF" + text); }

    // A package of the scene in vesko\data\SCENE\ with its page and its configuration.
    void Package(int scene, const std::string& config) const {
        const std::string id = std::to_string(scene);
        Index("[" + id + "]\r\ncontentid=9" + id + "\r\nruleid=8" + id + "\r\ndata=vesko\\data\\" + id +
              "\\\r\nactivetime=0-0\r\n");
        const std::wstring folder = L"vesko\\data\\" + rz::Utf8ToWide(id) + L"\\";
        Put(folder + (scene == 2 ? L"main.svg" : rz::Utf8ToWide(id) + L".svg"), "<svg/>");
        Put(folder + (scene == 2 ? L"config.xml" : rz::Utf8ToWide(id) + L".xml"), config);
    }
    static std::string Config(const std::string& attributes) {
        return "<?xml version=\"1.0\"?>\r\n<push><config " + attributes + "/></push>\r\n";
    }

    PushSite Site() {
        PushSite site;
        site.hostFolder = host.path();
        site.switchListPath = host / L"ressrc\\chs\\kswitchlist.ini";
        site.channel = &channel;
        site.conditionEngine = rz::test::SuiteFolder() + L"starnolt.dll";
        site.tryNo = [] { return kTryNo; };
        site.now = [] { return rz::time::KTime::GetCurrentTime().GetTime(); };
        site.requestTip = [this](const PushTipRequest& request) {
            std::lock_guard guard(lock);
            requests.push_back(request);
            return answer;
        };
        site.closePop = [this](const wchar_t* name) {
            std::lock_guard guard(lock);
            closed.push_back(name);
        };
        site.newsClickTimes = [this] { return clicks; };
        return site;
    }
    std::vector<PushTipRequest> Requests() {
        std::lock_guard guard(lock);
        return requests;
    }

    ScratchFolder host;
    rz::ProductDataFolders channel;
    std::mutex lock;
    std::vector<PushTipRequest> requests;
    std::vector<std::wstring> closed;
    std::vector<int> clicks;
    int answer = 0;
};

const std::string kNewsConfig = PushWorld::Config("forcepop=\"0\" popflag=\"1\" groupid=\"710002\"");

// The new-function tip's "do not remind" stamp, taken away at the end.
class QuietTimeStamp {
public:
    explicit QuietTimeStamp(int64_t secondsAgo) {
        const uint64_t stamp = uint64_t(rz::time::KTime::GetCurrentTime().GetTime() - secondsAgo) * 1000;
        HKEY key = nullptr;
        EXPECT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRcmdTipTimestampKey, 0, nullptr, 0,
                                    KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(::RegSetValueExW(key, L"KGlidepadRcmdTipTimestamp", 0, REG_QWORD,
                                   reinterpret_cast<const BYTE*>(&stamp), sizeof(stamp)),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
        m_registry.AdoptValue(HKEY_LOCAL_MACHINE, kRcmdTipTimestampKey, L"KGlidepadRcmdTipTimestamp");
    }

private:
    rz::test::RegistryScratch m_registry;
};

void SetNamedEvent(const std::wstring& name) {
    const rz::UniqueHandle event(::OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str()));
    ASSERT_TRUE(event.valid()) << rz::WideToUtf8(name);
    ::SetEvent(event.get());
}

// Records what a rule watcher tells.
class Listener : public VtEventListener::Notify {
public:
    void NewRuleDownloaded(const PopContentRule& rule) override {
        std::lock_guard guard(lock);
        downloaded.push_back(rule.RuleId());
    }
    void RulesWithdrawn(const std::set<std::wstring>& ids) override {
        std::lock_guard guard(lock);
        withdrawn.push_back(ids);
    }
    size_t Count() {
        std::lock_guard guard(lock);
        return downloaded.size() + withdrawn.size();
    }

    std::mutex lock;
    std::vector<std::wstring> downloaded;
    std::vector<std::set<std::wstring>> withdrawn;
};

}  // namespace

TEST(PushMessageController, AsksOnceForTheNewsOfAPackage) {
    PushWorld world;
    world.Package(2, kNewsConfig);
    PushMsgHistory history(world.host.path());
    KPushMessageController controller(world.Site(), &history);
    ASSERT_EQ(controller.RunRequestPass(), VtPassEnd::Requested);
    const std::vector<PushTipRequest> requests = world.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].popName, L"push_msg_tip");
    EXPECT_EQ(requests[0].svgPath, L"vesko\\data\\2\\main.svg");
    EXPECT_EQ(requests[0].contentId, L"92");
    EXPECT_EQ(requests[0].ruleId, L"82");
    EXPECT_EQ(requests[0].groupId, kNewsGroup);
    EXPECT_FALSE(requests[0].withRcmdName);
    EXPECT_EQ(world.closed, (std::vector<std::wstring>{L"push_msg_tip", L"push_msg_rcmd_tip", L"tip_when_autohide"}));

    // The tip keeps the pop; the group is not asked for again, not even on a later start.
    history.RecordPop(kNewsGroup);
    EXPECT_EQ(controller.RunRequestPass(), VtPassEnd::NotNeeded);
    PushMsgHistory restarted(world.host.path());
    KPushMessageController again(world.Site(), &restarted);
    EXPECT_EQ(again.RunRequestPass(), VtPassEnd::NotNeeded);
    EXPECT_EQ(world.Requests().size(), 1u);
}

TEST(PushMessageController, ASecondNewsOfTheDayOnlyForANewsUser) {
    PushWorld world;
    world.Package(2, kNewsConfig);
    PushMsgHistory history(world.host.path());
    history.RecordPop(1);  // another group popped today
    KPushMessageController controller(world.Site(), &history);
    EXPECT_EQ(controller.RunRequestPass(), VtPassEnd::NotNeeded);
    const int now = int(rz::time::KTime::GetCurrentTime().GetTime());
    world.clicks = {now - 3600, now - 7200};
    EXPECT_EQ(controller.RunRequestPass(), VtPassEnd::Requested);
}

// Everything in a package comes from outside: a damaged or escaping one asks for nothing and
// leaves the history alone.
TEST(PushMessageController, ADamagedPackageAsksForNothing) {
    const struct {
        const char* what;
        void (*damage)(PushWorld&);
        VtPassEnd end;
    } cases[] = {
        {"no switch list", [](PushWorld& w) { w.Remove(L"ressrc\\chs\\kswitchlist.ini"); }, VtPassEnd::SwitchOff},
        {"switch for other installations", [](PushWorld& w) { w.Switches("[2]\r\nwlswitch=5\r\n"); },
         VtPassEnd::SwitchOff},
        {"no index", [](PushWorld& w) { w.Remove(L"vesko\\index.ini"); }, VtPassEnd::NoRule},
        {"damaged index", [](PushWorld& w) { w.Put(L"vesko\\index.ini", std::string("\0\x01[2\r\nruleid", 12)); },
         VtPassEnd::NoRule},
        {"package leaves the root",
         [](PushWorld& w) { w.Index("[2]\r\ncontentid=92\r\nruleid=82\r\ndata=vesko\\..\\..\\x\\\r\n"); },
         VtPassEnd::NoRule},
        {"rule withdrawn", [](PushWorld& w) { w.Put(L"vesko\\canceled.ini", "[ruleids]\r\n2=82\r\n"); },
         VtPassEnd::NoRule},
        {"damaged configuration", [](PushWorld& w) { w.Put(L"vesko\\data\\2\\config.xml", "<push><config"); },
         VtPassEnd::NotNeeded},
        {"no page", [](PushWorld& w) { w.Remove(L"vesko\\data\\2\\main.svg"); }, VtPassEnd::ShowFailed},
        {"request refused", [](PushWorld& w) { w.answer = -1; }, VtPassEnd::ShowFailed},
    };
    rz::test::RegistryScratch registry;
    registry.AdoptValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\antivirus\\report", L"velm_pushMessage_result");
    for (const auto& c : cases) {
        PushWorld world;
        world.Package(2, kNewsConfig);
        c.damage(world);
        PushMsgHistory history(world.host.path());
        KPushMessageController controller(world.Site(), &history);
        EXPECT_EQ(controller.RunRequestPass(), c.end) << c.what;
        EXPECT_EQ(world.Requests().size(), c.end == VtPassEnd::ShowFailed && world.answer ? 1u : 0u) << c.what;
        EXPECT_FALSE(rz::FileExists(world.host / L"ressrc\\chs\\push_msg_history.ini")) << c.what;
    }
    // A page path that leaves the host's folder is refused even where a file lies.
    PushWorld world;
    world.Put(L"outside.svg", "<svg/>");
    PushMsgHistory history(world.host.path());
    KPushMessageController controller(world.Site(), &history);
    EXPECT_FALSE(controller.ShowPushTip(L"vesko\\..\\outside.svg", L"92", L"82", kNewsGroup));
    EXPECT_TRUE(world.Requests().empty());
}

TEST(PushMessageController, ARefreshWakesTheFirstWait) {
    PushWorld world;
    world.Package(2, kNewsConfig);
    world.Put(L"ressrc\\chs\\push_msg_cfg.ini", "[debug]\r\nfirst_period=600000\r\nrequest_period=600000\r\n");
    PushMsgHistory history(world.host.path());
    KPushMessageController controller(world.Site(), &history);
    ASSERT_TRUE(controller.Start());
    SetNamedEvent(kRefreshPushNewsEvent);
    EXPECT_TRUE(WaitFor([&] { return world.Requests().size() == 1; }));
    controller.Stop();
    // Stopped, the controller still takes a downloaded rule from its watcher.
    SetNamedEvent(VtRuleEventName(kNewsScene, false, L""));
    ASSERT_TRUE(controller.Start());
    controller.Stop();
}

TEST(VtRcmdController, AsksForTheTipOfEachScene) {
    for (const int scene : {kRcmdPushScene, kRcmdNewFunctionScene}) {
        PushWorld world;
        world.Package(scene, PushWorld::Config("forcepop=\"0\" groupid=\"55\" rcmdname=\"speed\""));
        PushGroupPopControl control(world.host.path(), scene);
        KVtRcmdController controller(scene, world.Site(), &control);
        ASSERT_EQ(controller.RunRequestPass(), VtPassEnd::Requested) << scene;
        const std::vector<PushTipRequest> requests = world.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].popName, RcmdTipName(scene));
        EXPECT_EQ(requests[0].svgPath, rz::Format(L"vesko\\data\\%d\\%d.svg", scene, scene));
        EXPECT_EQ(requests[0].contentId, rz::Format(L"9%d", scene));
        EXPECT_EQ(requests[0].ruleId, rz::Format(L"8%d", scene));
        EXPECT_EQ(requests[0].groupId, 55);
        EXPECT_TRUE(requests[0].withRcmdName);
        EXPECT_EQ(requests[0].rcmdName, L"speed");
        EXPECT_EQ(world.closed.size(), 4u);
        control.RecordPop(55);
        EXPECT_EQ(controller.RunRequestPass(), VtPassEnd::NotNeeded) << scene;
    }
}

TEST(VtRcmdController, RefusesWhatItsPackageDoesNotAllow) {
    const struct {
        const char* what;
        std::string config;  // empty: no configuration file
        const char* condition;
        bool engine;
        int answer;
        VtPassEnd end;
    } cases[] = {
        {"no configuration", "", nullptr, true, 0, VtPassEnd::NoConfig},
        {"group 0", PushWorld::Config("forcepop=\"1\" groupid=\"0\""), nullptr, true, 0, VtPassEnd::NoGroup},
        {"damaged configuration", "<push><config groupid=\"5\"", nullptr, true, 0, VtPassEnd::NoGroup},
        {"condition says no", PushWorld::Config("groupid=\"5\""), "no", true, 0, VtPassEnd::ConditionFailed},
        {"condition says yes", PushWorld::Config("groupid=\"5\""), "yes", true, 0, VtPassEnd::Requested},
        {"damaged condition", PushWorld::Config("groupid=\"5\""), "maybe", true, 0, VtPassEnd::ConditionFailed},
        {"condition without engine", PushWorld::Config("groupid=\"5\""), "yes", false, 0, VtPassEnd::ConditionFailed},
        {"no condition without engine", PushWorld::Config("groupid=\"5\""), nullptr, false, 0, VtPassEnd::Requested},
        {"request refused", PushWorld::Config("groupid=\"5\""), nullptr, true, -1, VtPassEnd::ShowFailed},
    };
    for (const auto& c : cases) {
        PushWorld world;
        world.Package(kRcmdPushScene, c.config);
        if (c.config.empty()) world.Remove(L"vesko\\data\\202\\202.xml");
        if (c.condition) world.Put(L"vesko\\data\\202\\krcmdcon.dat", c.condition);
        world.answer = c.answer;
        PushSite site = world.Site();
        if (!c.engine) site.conditionEngine = world.host / L"missing.dll";
        PushGroupPopControl control(world.host.path(), kRcmdPushScene);
        KVtRcmdController controller(kRcmdPushScene, site, &control);
        ASSERT_TRUE(controller.Start()) << c.what;
        EXPECT_EQ(controller.RunRequestPass(), c.end) << c.what;
        controller.Stop();
        EXPECT_FALSE(rz::FileExists(control.HistoryPath())) << c.what;
    }
}

TEST(VtRcmdController, TheNewFunctionTipKeepsItsQuietTime) {
    PushWorld world;
    world.Package(kRcmdNewFunctionScene, PushWorld::Config("groupid=\"5\""));
    PushGroupPopControl control(world.host.path(), kRcmdNewFunctionScene);
    KVtRcmdController controller(kRcmdNewFunctionScene, world.Site(), &control);
    {
        const QuietTimeStamp stamp(86400);
        EXPECT_TRUE(controller.ShowPushTip(L"vesko\\data\\203\\203.svg", L"9203", L"8203", 5, L""));
        EXPECT_TRUE(world.Requests().empty());
    }
    const QuietTimeStamp stamp(32 * 86400);
    EXPECT_TRUE(controller.ShowPushTip(L"vesko\\data\\203\\203.svg", L"9203", L"8203", 5, L""));
    EXPECT_EQ(world.Requests().size(), 1u);
}

TEST(VtRcmdController, ARuleDownloadWakesTheFirstWait) {
    PushWorld world;
    world.Package(kRcmdPushScene, PushWorld::Config("groupid=\"5\""));
    world.Put(L"ressrc\\chs\\push_msg_202_cfg.ini", "[period]\r\nfirst_period=600000\r\nrequest_period=600000\r\n");
    PushGroupPopControl control(world.host.path(), kRcmdPushScene);
    KVtRcmdController controller(kRcmdPushScene, world.Site(), &control);
    ASSERT_TRUE(controller.Start());
    ASSERT_TRUE(WaitFor([] {
        return rz::UniqueHandle(
                   ::OpenEventW(EVENT_MODIFY_STATE, FALSE, VtRuleEventName(kRcmdPushScene, false, L"").c_str()))
            .valid();
    }));
    SetNamedEvent(VtRuleEventName(kRcmdPushScene, false, L""));
    EXPECT_TRUE(WaitFor([&] { return world.Requests().size() == 1; }));
    controller.Stop();
}

TEST(VtRuleWatcher, TellsOfDownloadedAndWithdrawnRules) {
    PushWorld world;
    Listener listener;
    KVtRuleWatcher watcher(world.channel, L"_test");
    EXPECT_FALSE(watcher.Start(0, &listener));
    ASSERT_TRUE(watcher.Start(kRcmdPushScene, &listener));
    EXPECT_FALSE(watcher.Start(kRcmdPushScene, &listener));
    const std::wstring downloaded = VtRuleEventName(kRcmdPushScene, false, L"_test");
    const std::wstring withdrawn = VtRuleEventName(kRcmdPushScene, true, L"_test");
    ASSERT_TRUE(
        WaitFor([&] { return rz::UniqueHandle(::OpenEventW(EVENT_MODIFY_STATE, FALSE, withdrawn.c_str())).valid(); }));

    // A download whose rule does not load is not told. Signalled before the withdrawal, it is
    // served first, so it has been dealt with once the withdrawal is told.
    world.Put(L"vesko\\canceled.ini", "[ruleids]\r\n202=0,31, 32\r\n");
    SetNamedEvent(downloaded);
    SetNamedEvent(withdrawn);
    ASSERT_TRUE(WaitFor([&] { return listener.Count() >= 1; }));
    world.Package(kRcmdPushScene, PushWorld::Config("groupid=\"5\""));
    SetNamedEvent(downloaded);
    ASSERT_TRUE(WaitFor([&] { return listener.Count() >= 2; }));
    watcher.Stop();
    EXPECT_EQ(listener.downloaded, (std::vector<std::wstring>{L"8202"}));
    ASSERT_EQ(listener.withdrawn.size(), 1u);
    EXPECT_EQ(listener.withdrawn[0], (std::set<std::wstring>{L"31", L"32"}));
}

TEST(VtRequestLoop, TheRuleEventOutlivesTheThread) {
    KVtRequestLoop loop;
    std::mutex lock;
    std::vector<KVtRequestLoop::Wake> wakes;
    const auto record = [&](KVtRequestLoop::Wake wake) {
        std::lock_guard guard(lock);
        wakes.push_back(wake);
    };
    const auto count = [&] {
        std::lock_guard guard(lock);
        return wakes.size();
    };
    // A rule signalled before the start wakes a wait that keeps it ...
    loop.SignalRule();
    ASSERT_TRUE(loop.Start(
        nullptr,
        [](bool) {
            return VtWaitPlan{false, true, false, INFINITE};
        },
        record));
    ASSERT_TRUE(WaitFor([&] { return count() == 1; }));
    loop.Stop();
    EXPECT_EQ(wakes[0], KVtRequestLoop::Wake::Rule);
    // ... and is dropped by one that resets it first, which then times out.
    loop.SignalRule();
    ASSERT_TRUE(loop.Start(
        nullptr,
        [](bool) {
            return VtWaitPlan{false, true, true, 50};
        },
        record));
    ASSERT_TRUE(WaitFor([&] { return count() >= 2; }));
    loop.Stop();
    EXPECT_EQ(wakes[1], KVtRequestLoop::Wake::TimeOut);
}

// The sample packages that a person copies in load, each with its rule and group.
TEST(VtRcmdController, TheSamplePackagesLoad) {
    ScratchFolder root;
    std::filesystem::copy(std::filesystem::path(rz::test::SuiteFolder() + L"samples\\vesko"),
                          std::filesystem::path(root / L"vesko"), std::filesystem::copy_options::recursive);
    const rz::ProductDataFolders channel(root.path());
    for (const int scene : {kNewsScene, kRcmdPushScene, kRcmdNewFunctionScene}) {
        PopContentRule rule(channel);
        ASSERT_TRUE(rule.Load(uint32_t(scene))) << scene << " " << rz::WideToUtf8(rule.LastError());
        EXPECT_NE(_wtoi(rule.RuleId().c_str()), 0) << scene;
        const std::wstring config =
            rule.PackagePath() + (scene == kNewsScene ? L"config.xml" : rz::Format(L"%d.xml", scene));
        EXPECT_NE(ReadPopConfigRecord(config.c_str()).groupId, 0) << scene;
    }
}

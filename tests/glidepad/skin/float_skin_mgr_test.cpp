/*
 * Drives a KFloatSkinMgr over a scratch module folder and checks which skins it lists, makes
 * current, records and announces. Most requests go through Navigate: Call puts the request's name
 * under "#func#" with its arguments in one bundle, and the answer comes back in another. The
 * fixture fills the folder with packages and a configuration before a manager is made over it.
 * What has to last beyond one manager is checked in user.ini, or by starting a second manager over
 * the same folder. Observers and sinks cross the bundle as bare pointers, so their type has to be
 * right before they go in.
 */
#include "glidepad/skin/float_skin_mgr.h"

#include "common/bundle.h"
#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/text.h"
#include "skin_fixture.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

using skin_test::RecordingObserver;
using skin_test::SkinFolder;

namespace {

// Two tests read this text back: poptimeout must come out of FindSkinEntry as 15, and
// GetDataFromSkin must return the whole text byte for byte. An edit here has to be followed there.
constexpr char kPlainConfig[] = "[common]\r\nname=plain\r\nlogicid=pendant_logic\r\n[newtip]\r\npoptimeout=15\r\n";
// Bounds of a skin's time window, set against the present: kLongAgo to kFarAhead is open now,
// while a window that begins at kFarAhead has not started.
constexpr int kLongAgo = 1000;
constexpr int kFarAhead = 2000000000;

// Counts the writes apart from the bytes, so that a test can tell a write of nothing from no write
// at all.
class SkinSink final : public ISkinDataSink {
public:
    void Write(const void* data, unsigned long size) override {
        bytes.append(static_cast<const char*>(data), size);
        ++calls;
    }
    std::string bytes;
    int calls = 0;
};

// Runs one named request; the reply stays in `out`.
int Call(KFloatSkinMgr& manager, rz::KBundle& out, const wchar_t* func,
         std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts = {}, void* ptrKeyValue = nullptr,
         const wchar_t* ptrKey = nullptr) {
    rz::KBundle in;
    in.PutString(L"#func#", func);
    for (const auto& [key, value] : texts) in.PutString(key, value);
    // The key decides whether a pointer goes in, not the value: a key with a null value still puts
    // an entry there. That is how a null observer and a missing sink are passed.
    if (ptrKey) in.PutPtr(ptrKey, ptrKeyValue);
    return manager.Navigate(&in, &out, nullptr);
}

// The ids are copied into strings, so nothing refers to the reply bundle once it is destroyed on
// return. The count starts at 0, so a reply without a list is expected to give an empty vector.
std::vector<std::wstring> ListIds(KFloatSkinMgr& manager, const wchar_t* func) {
    rz::KBundle out;
    Call(manager, out, func);
    uint32_t count = 0;
    rz::IBundle** items = out.GetList(L"list", &count);
    std::vector<std::wstring> ids;
    for (uint32_t i = 0; i < count; ++i) ids.push_back(items[i]->GetString(L"id", L""));
    return ids;
}

// A reply without an id gives an empty string, which matches no skin that the tests expect.
std::wstring CurrentId(KFloatSkinMgr& manager) {
    rz::KBundle out;
    Call(manager, out, L"GetCurrentSkin");
    return out.GetString(L"id", L"");
}

// Managers are locals of the test bodies, so they are gone before the folder and the observer they
// use. A test can also add to the folder or rewrite its files before it makes its manager.
class FloatSkinMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sample skin that the build packs, under its own name.
        ASSERT_TRUE(::CopyFileW((rz::test::SuiteFolder() + L"data\\floatskin\\glacier.skin").c_str(),
                                folder.PackagePath(L"glacier").c_str(), FALSE));
        ASSERT_TRUE(folder.AddPackage(L"plain", kPlainConfig));
        // Left out of the list for its logicid, although its package exists and its window is
        // open. A package with no logicid, such as "ended", is still listed.
        ASSERT_TRUE(folder.AddPackage(L"alien", "[common]\r\nlogicid=other_logic\r\n"));
        // Separates keepskin=0 from an unset keepskin: this one is left out of the list, while
        // "ended", with an empty config, stays in.
        ASSERT_TRUE(folder.AddPackage(L"festive", "[skin]\r\nkeepskin=0\r\n"));
        ASSERT_TRUE(folder.AddPackage(L"future", ""));
        ASSERT_TRUE(folder.AddPackage(L"ended", ""));
        ASSERT_TRUE(folder.AddPackage(L"day", "[skin]\r\nseason=1\r\n"));
        // One row for each reason to list a skin or leave it out. "missing" has no package,
        // "future" has not begun, and "ended" ran from 1000 to 1001 and so is over. "day" goes
        // into the second list, which GetDaySkinList answers from.
        ASSERT_TRUE(folder.WriteConfig({{L"glacier", L"冰川", kLongAgo, kFarAhead},
                                        {L"plain", L"素", kLongAgo, kFarAhead},
                                        {L"alien", L"外", kLongAgo, kFarAhead},
                                        {L"festive", L"节", kLongAgo, kFarAhead},
                                        {L"missing", L"缺", kLongAgo, kFarAhead},
                                        {L"future", L"未", kFarAhead, kFarAhead},
                                        {L"ended", L"过", kLongAgo, kLongAgo + 1}},
                                       {L"day"}));
    }

    SkinFolder folder;
    RecordingObserver observer;
};

}  // namespace

TEST_F(FloatSkinMgrTest, ListsChoosesAndKeepsASkinAcrossARestart) {
    {
        // The block ends the first manager before the second is made, so the second can know the
        // choice only from what was written to the folder.
        KFloatSkinMgr manager(folder.moduleDir());
        ASSERT_EQ(manager.Start(), 1);
        // "default" comes first without a row in the configuration. The others keep the
        // configuration's order, with alien, festive, missing and future dropped.
        EXPECT_EQ(ListIds(manager, L"GetSkinList"),
                  (std::vector<std::wstring>{L"default", L"glacier", L"plain", L"ended"}));
        EXPECT_EQ(ListIds(manager, L"GetDaySkinList"), std::vector<std::wstring>{L"day"});
        EXPECT_TRUE(manager.IsSeasonSkin(L"day"));
        AutoSkinItem entry;
        ASSERT_TRUE(manager.FindSkinEntry(L"plain", entry));
        EXPECT_EQ(entry.popTimeout, 15);
        ASSERT_TRUE(manager.FindSkinEntry(L"ended", entry));
        // A skin past its window is not removed from the list; its entry is marked instead.
        EXPECT_EQ(entry.outOfWindow, 1);
        EXPECT_EQ(CurrentId(manager), L"default");

        rz::KBundle out;
        // The pointer travels as void*, so it has to be turned into the interface pointer first.
        // The address of the whole object may differ from that of its IFloatSkin part, and the
        // receiver cannot correct for that.
        Call(manager, out, L"AddObserver", {}, static_cast<IFloatSkin*>(&observer), L"obj");
        Call(manager, out, L"SetCurrentSkin", {{L"name", L"glacier"}});
        EXPECT_EQ(observer.events(), std::vector<std::wstring>{L"changed:glacier"});
        // The ball records the user's own choice as it applies it; otherwise the next start would
        // take the skin for one set by an event and go back to the recorded one.
        manager.autoChanger().WriteLastSkinId(L"glacier");

        rz::KBundle current;
        Call(manager, current, L"GetCurrentSkin");
        EXPECT_STREQ(current.GetString(L"name", L""), L"冰川");
        EXPECT_EQ(current.GetInt(L"single", 0), 1);

        SkinSink sink;
        rz::KBundle data;
        // The stream's bytes go to the sink and the reply carries just the result in "ret".
        // Reading it with a default of -1 keeps a missing answer apart from a refusal, which is 0.
        Call(manager, data, L"GetSkinData", {{L"name", L"script.svg"}}, static_cast<ISkinDataSink*>(&sink), L"buf");
        EXPECT_EQ(data.GetInt(L"ret", -1), 1);
        EXPECT_EQ(sink.calls, 1);
        EXPECT_NE(sink.bytes.find("<svg"), std::string::npos);

        rz::KBundle config;
        Call(manager, config, L"GetSkinConfig", {{L"sec", L"common"}, {L"key", L"name"}});
        EXPECT_STREQ(config.GetString(L"ret", L"?"), L"冰川");
        manager.Stop();
    }
    KFloatSkinMgr restarted(folder.moduleDir());
    restarted.Start();
    EXPECT_EQ(CurrentId(restarted), L"glacier");
    SkinSink sink;
    // Shows that the restarted manager has the package open again and has not merely remembered
    // the id.
    EXPECT_TRUE(restarted.GetSkinData(L"script.svg", &sink));
    restarted.Stop();
}

// Every choice ends with its skin, or the default, current, first in the history and announced
// once; only a plain name without a package is fetched.
TEST_F(FloatSkinMgrTest, ResolvesAChoiceToASkinItCanShow) {
    // "snet" becomes current although the fixture gives it no package, and "defaultball" ends as
    // "default". "alien" has a package, so its refusal leads to no fetch, while "missing" and
    // "unlisted" have none and leave one request each. The last three names hold a separator or a
    // drive colon and must not reach the downloader.
    const struct {
        const wchar_t* name;
        const wchar_t* current;
        bool fetched;
    } cases[] = {
        {L"plain", L"plain", false},          {L"snet", L"snet", false},        {L"defaultball", L"default", false},
        {L"alien", L"default", false},        {L"missing", L"default", true},   {L"unlisted", L"default", true},
        {L"..\\..\\evil", L"default", false}, {L"sub/evil", L"default", false}, {L"C:evil", L"default", false},
    };
    for (const auto& c : cases) {
        // A new manager for each row starts with no requests of its own, so the count below
        // belongs to this row. The folder is shared, so user.ini still holds the earlier rows'
        // choices.
        KFloatSkinMgr manager(folder.moduleDir());
        manager.Start();
        RecordingObserver watcher;
        // Added after Start, so that anything announced while starting cannot be mistaken for the
        // announcement of the choice.
        manager.AddObserver(&watcher);
        manager.SetCurrentSkin(c.name);
        EXPECT_EQ(CurrentId(manager), c.current) << c.name;
        EXPECT_EQ(folder.UserIniValue(L"history2", L"item0"), c.current) << c.name;
        EXPECT_EQ(watcher.events(), std::vector<std::wstring>{std::wstring(L"changed:") + c.current}) << c.name;
        // Without the download library beside it the request stays listed, idle.
        EXPECT_EQ(manager.downloader().GetItemCount(), c.fetched ? 1u : 0u) << c.name;
        manager.Stop();
    }
}

TEST_F(FloatSkinMgrTest, FallsBackToTheDefaultWhenTheCurrentPackageGoes) {
    {
        KFloatSkinMgr manager(folder.moduleDir());
        manager.Start();
        // Two choices leave glacier at the front of the history with plain behind it, so the
        // package deleted below is that of the latest choice.
        manager.SetCurrentSkin(L"plain");
        manager.SetCurrentSkin(L"glacier");
        manager.Stop();
    }
    ASSERT_TRUE(::DeleteFileW(folder.PackagePath(L"glacier").c_str()));
    KFloatSkinMgr manager(folder.moduleDir());
    manager.Start();
    EXPECT_EQ(CurrentId(manager), L"default");
    EXPECT_EQ(folder.UserIniValue(L"history2", L"item0"), L"default");
    // The lost skin is not struck from the history: "default" goes in front of it and glacier
    // moves from item0 to item1.
    EXPECT_EQ(folder.UserIniValue(L"history2", L"item1"), L"glacier");
    SkinSink sink;
    rz::KBundle data;
    Call(manager, data, L"GetSkinData", {{L"name", L"script.svg"}}, static_cast<ISkinDataSink*>(&sink), L"buf");
    // The default skin has no such stream to give, so the reply is 0 and the sink is never called.
    EXPECT_EQ(data.GetInt(L"ret", -1), 0);
    EXPECT_EQ(sink.calls, 0);
    manager.Stop();
}

TEST_F(FloatSkinMgrTest, KeepsTheDefaultAsTheUsersOwnOnAFirstStart) {
    KFloatSkinMgr manager(folder.moduleDir());
    manager.Start();
    EXPECT_EQ(folder.UserIniValue(L"common", L"lastSkinId"), L"default");
    // The mark is written even when there was nothing to repair. RepairsTheSpringSkinOnce shows
    // its effect: with it set, qemspring stays current.
    EXPECT_EQ(folder.UserIniValue(L"refix", L"qemspring"), L"1");
    // Nothing calls WriteLastSkinId for plain here, so the recorded skin is still "default", and
    // that is where BacktrackSkin returns.
    manager.SetCurrentSkin(L"plain");
    manager.BacktrackSkin();
    EXPECT_EQ(folder.UserIniValue(L"history2", L"item0"), L"default");
    manager.Stop();
}

TEST_F(FloatSkinMgrTest, RepairsTheSpringSkinOnce) {
    ASSERT_TRUE(folder.AddPackage(L"qemspring", ""));
    // Replaces the fixture's configuration. With qemspring both packaged and listed, its loss on
    // the first start cannot be put down to a missing package.
    ASSERT_TRUE(
        folder.WriteConfig({{L"qemspring", L"春", kLongAgo, kFarAhead}, {L"plain", L"素", kLongAgo, kFarAhead}}));
    rz::test::WriteFileBytes(folder.skinDir() + L"user.ini", "[history2]\r\nitem0=qemspring\r\nitem1=plain\r\n");
    {
        KFloatSkinMgr manager(folder.moduleDir());
        manager.Start();
        EXPECT_EQ(folder.UserIniValue(L"history2", L"item0"), L"default");
        manager.Stop();
    }
    // The same current skin, now with the mark in place: this start has to leave it alone.
    rz::test::WriteFileBytes(folder.skinDir() + L"user.ini",
                             "[history2]\r\nitem0=qemspring\r\n[refix]\r\nqemspring=1\r\n");
    KFloatSkinMgr manager(folder.moduleDir());
    manager.Start();
    EXPECT_EQ(CurrentId(manager), L"qemspring");
    manager.Stop();
}

TEST_F(FloatSkinMgrTest, AnswersRequestsItCannotServe) {
    KFloatSkinMgr manager(folder.moduleDir());
    manager.Start();
    rz::KBundle in, out;
    // Either bundle being null gives -1, which is distinct from the 0 for a function name that is
    // not known.
    EXPECT_EQ(manager.Navigate(nullptr, &out, nullptr), -1);
    EXPECT_EQ(manager.Navigate(&in, nullptr, nullptr), -1);
    EXPECT_EQ(Call(manager, out, L"NoSuchThing"), 0);

    // One registration however often it is asked for; a null observer is none.
    Call(manager, out, L"AddObserver", {}, static_cast<IFloatSkin*>(&observer), L"obj");
    Call(manager, out, L"AddObserver", {}, static_cast<IFloatSkin*>(&observer), L"obj");
    Call(manager, out, L"AddObserver", {}, nullptr, L"obj");
    // Removing an observer that was never added must not disturb the one that was; the single
    // event below shows both that and the ignored second registration.
    RecordingObserver stranger;
    Call(manager, out, L"RemoveObserver", {}, static_cast<IFloatSkin*>(&stranger), L"obj");
    manager.SetCurrentSkin(L"plain");
    EXPECT_EQ(observer.events(), std::vector<std::wstring>{L"changed:plain"});
    Call(manager, out, L"RemoveObserver", {}, static_cast<IFloatSkin*>(&observer), L"obj");
    manager.SetCurrentSkin(L"glacier");
    // Still one event after a second change, so a single removal was enough even though the
    // observer was added twice.
    EXPECT_EQ(observer.events().size(), 1u);

    const struct {
        const char* what;
        const wchar_t* stream;
        bool sink;
    } dataCases[] = {{"no sink", L"script.svg", false}, {"missing stream", L"nothing.png", true}};
    for (const auto& c : dataCases) {
        SkinSink sink;
        rz::KBundle reply;
        // In the "no sink" row the local sink is not passed on, so what counts there is the 0 in
        // the reply.
        Call(manager, reply, L"GetSkinData", {{L"name", c.stream}},
             c.sink ? static_cast<ISkinDataSink*>(&sink) : nullptr, L"buf");
        EXPECT_EQ(reply.GetInt(L"ret", -1), 0) << c.what;
        EXPECT_EQ(sink.calls, 0) << c.what;
    }

    // The current skin is glacier by now, so the first row shows that a package is read by name
    // without being made current.
    const struct {
        const wchar_t* skin;
        const wchar_t* stream;
        int ret;
    } fromSkin[] = {{L"plain", L"config", 1},
                    {L"plain", L"nothing", 0},
                    {L"missing", L"config", 0},
                    {L"..\\glacier", L"config", 0}};
    for (const auto& c : fromSkin) {
        rz::KBundle reply;
        Call(manager, reply, L"GetDataFromSkin", {{L"name", c.skin}, {L"path", c.stream}});
        EXPECT_EQ(reply.GetInt(L"ret", -1), c.ret) << rz::WideToUtf8(c.skin) << " " << rz::WideToUtf8(c.stream);
        uint32_t size = 0;
        const uint8_t* bytes = reply.GetBinary(L"data", &size);
        // The data entry has to be absent on failure, not merely empty, so a null pointer must go
        // with every result other than 1.
        EXPECT_EQ(bytes != nullptr, c.ret == 1) << rz::WideToUtf8(c.skin);
        if (bytes) {
            // The string is built with the returned size because binary data carries no promise of
            // a terminating zero.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), kPlainConfig);
        }
    }
    manager.Stop();
}

TEST(FloatSkinMgr, ShowsOnlyTheBuiltInSkinsWithoutAConfiguration) {
    // A bare folder without the fixture's packages or configuration, so whatever is listed comes
    // from the manager itself.
    SkinFolder folder;
    KFloatSkinMgr manager(folder.moduleDir());
    manager.Start();
    rz::KBundle out;
    Call(manager, out, L"GetSkinList");
    uint32_t count = 0;
    rz::IBundle** items = out.GetList(L"list", &count);
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(items[0]->GetString(L"id", L""), L"default");
    EXPECT_STREQ(items[0]->GetString(L"name", L""), L"酷炫黑");
    EXPECT_STREQ(items[0]->GetString(L"tiptext", L""), L"酷炫黑");
    EXPECT_EQ(items[0]->GetInt(L"single", -1), 0);
    EXPECT_EQ(CurrentId(manager), L"default");
    EXPECT_EQ(folder.UserIniValue(L"history2", L"item0"), L"default");
    EXPECT_EQ(manager.GetSkinLogicId(L"snet"), L"snet_logic");
    // The odd spelling is the value that the manager returns for an id it does not know, so it has
    // to match letter for letter.
    EXPECT_EQ(manager.GetSkinLogicId(L"glacier"), L"unkownId");
    manager.Stop();
}

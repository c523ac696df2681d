#include "glidepad/skin/float_skin_mgr_client.h"

#include "glidepad/skin/float_skin_mgr.h"
#include "skin_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A skin manager that keeps a copy of each request and answers with a prepared reply.
class RecordingNavigate final : public suite::INavigate {
public:
    // Records the call first and answers last: the reply has to be inspected before answer puts
    // its own keys into it.
    int Navigate(rz::IBundle* in, rz::IBundle* out, void* callback) override {
        ++calls;
        sawCallback = callback != nullptr;
        // Without this, keys of an earlier request could survive the copy and spoil the checks
        // that a key is absent.
        request.Clear();
        in->CopyTo(&request);
        // Whatever the previous call left in the reply must be gone by now.
        replyWasEmpty = !out->HasKey(L"ret") && !out->HasKey(L"name");
        // An empty std::function must not be called, so a test assigns nullptr to get a reply with
        // nothing in it.
        if (answer) answer(out);
        return result;
    }

    rz::KBundle request;
    std::function<void(rz::IBundle*)> answer;
    int result = 0;
    int calls = 0;
    // Overwritten by each call, like replyWasEmpty, so it describes the latest call only.
    bool sawCallback = false;
    bool replyWasEmpty = false;
};

class RecordingSink final : public ISkinDataSink {
public:
    // Appends by size, so data arriving in several pieces adds up and zero bytes are kept.
    void Write(const void* data, unsigned long size) override { bytes.append(static_cast<const char*>(data), size); }
    std::string bytes;
};

}  // namespace

TEST(FloatSkinMgrClient, BuildsEachOperationsRequest) {
    RecordingNavigate manager;
    KFloatSkinMgrClient client(&manager);
    RecordingSink sink;
    skin_test::RecordingObserver recorder;
    // The bundle carries a bare pointer, so the comparison needs the address as the interface
    // type; that of the whole object may differ.
    IFloatSkin* observer = &recorder;

    client.AddObserver(observer);
    EXPECT_STREQ(manager.request.GetString(L"#func#", L""), L"AddObserver");
    EXPECT_EQ(manager.request.GetPtr(L"obj"), observer);

    client.RemoveObserver(observer);
    EXPECT_STREQ(manager.request.GetString(L"#func#", L""), L"RemoveObserver");
    EXPECT_EQ(manager.request.GetPtr(L"obj"), observer);

    client.GetSkinData(L"images/ball.png", &sink);
    EXPECT_STREQ(manager.request.GetString(L"#func#", L""), L"GetSkinData");
    EXPECT_STREQ(manager.request.GetString(L"name", L""), L"images/ball.png");
    EXPECT_EQ(manager.request.GetPtr(L"buf"), static_cast<ISkinDataSink*>(&sink));
    EXPECT_FALSE(manager.request.HasKey(L"obj")) << "the request starts empty";

    (void)client.GetSkinConfig(L"skin", L"rand_anim1");
    EXPECT_STREQ(manager.request.GetString(L"#func#", L""), L"GetSkinConfig");
    EXPECT_STREQ(manager.request.GetString(L"sec", L""), L"skin");
    EXPECT_STREQ(manager.request.GetString(L"key", L""), L"rand_anim1");
    // The sink's key from the GetSkinData call before must not show up in this request.
    EXPECT_FALSE(manager.request.HasKey(L"buf"));

    client.SetCurrentSkin(L"glacier");
    EXPECT_STREQ(manager.request.GetString(L"#func#", L""), L"SetCurrentSkin");
    EXPECT_STREQ(manager.request.GetString(L"name", L""), L"glacier");
    EXPECT_FALSE(manager.request.HasKey(L"sec"));

    EXPECT_EQ(manager.calls, 5);
    EXPECT_FALSE(manager.sawCallback);
}

TEST(FloatSkinMgrClient, ReadsTheRepliesAndStartsEachCallAfresh) {
    RecordingNavigate manager;
    KFloatSkinMgrClient client(&manager);
    RecordingSink sink;

    // The type of "ret" depends on the operation: a number for GetSkinData, a string for
    // GetSkinConfig.
    manager.answer = [](rz::IBundle* out) { out->PutInt(L"ret", 1); };
    EXPECT_EQ(client.GetSkinData(L"script.svg", &sink), 1);

    manager.answer = [](rz::IBundle* out) { out->PutString(L"ret", L"3"); };
    EXPECT_EQ(client.GetSkinConfig(L"skin", L"rand_result_tail"), L"3");
    EXPECT_TRUE(manager.replyWasEmpty);

    manager.answer = [](rz::IBundle* out) {
        out->PutString(L"name", L"冰川");
        out->PutString(L"id", L"glacier");
        out->PutInt(L"single", 1);
    };
    FloatSkinInfo current;
    // Filled beforehand to show that the call overwrites a field even when the reply has no such
    // key.
    current.tiptext = L"stale";
    client.GetCurrentSkin(current);
    EXPECT_TRUE(manager.replyWasEmpty);
    EXPECT_EQ(current.name, L"冰川");
    EXPECT_EQ(current.id, L"glacier");
    EXPECT_EQ(current.single, 1);
    EXPECT_EQ(current.tiptext, L"") << "a missing text reads as empty";

    // A reply without "ret" answers 0 and "".
    manager.answer = nullptr;
    EXPECT_EQ(client.GetSkinData(L"script.svg", &sink), 0);
    EXPECT_EQ(client.GetSkinConfig(L"skin", L"missing"), L"");

    // Callers of the list operations build and read through the same bundles.
    manager.answer = [](rz::IBundle* out) {
        // This item ends with the lambda, yet its id is read from the reply after the call.
        rz::KBundle item;
        item.PutString(L"id", L"default");
        out->AddListItem(L"list", &item);
    };
    // List operations go in three steps: BeginCall names the operation, Call sends it and returns
    // the manager's result, and Reply gives access to the answer.
    client.BeginCall(L"GetSkinList");
    manager.result = 7;
    EXPECT_EQ(client.Call(), 7);
    EXPECT_STREQ(manager.request.GetString(L"#func#", L""), L"GetSkinList");
    uint32_t count = 0;
    // Read the list before the next call, which starts with an emptied reply.
    rz::IBundle** list = client.Reply().GetList(L"list", &count);
    // Stops the test here if the list is empty, since list[0] is read next.
    ASSERT_EQ(count, 1u);
    FloatSkinInfo item;
    ASSERT_TRUE(KFloatSkinMgrClient::ReadSkinInfo(item, list[0]));
    EXPECT_EQ(item.id, L"default");
    EXPECT_FALSE(KFloatSkinMgrClient::ReadSkinInfo(item, nullptr));
}

// Call reports -1, while the typed operations turn the failure into 0, an empty string or cleared
// fields.
TEST(FloatSkinMgrClient, WithoutAManagerEveryCallFails) {
    KFloatSkinMgrClient client(nullptr);
    RecordingSink sink;
    client.BeginCall(L"GetSkinList");
    EXPECT_EQ(client.Call(), -1);
    EXPECT_EQ(client.GetSkinData(L"script.svg", &sink), 0);
    EXPECT_EQ(client.GetSkinConfig(L"skin", L"keepskin"), L"");
    FloatSkinInfo current;
    client.GetCurrentSkin(current);
    EXPECT_EQ(current.name, L"");
    EXPECT_EQ(current.id, L"");
    EXPECT_EQ(current.single, 0);
    // These two return nothing to check; the test only requires that they get through without a
    // manager.
    client.AddObserver(nullptr);
    client.SetCurrentSkin(L"glacier");
}

TEST(FloatSkinMgrClient, ReachesTheSkinManager) {
    skin_test::SkinFolder folder;
    ASSERT_TRUE(folder.AddPackage(L"plain", "[common]\r\nname=plain\r\n[skin]\r\nrand_anim1=2\r\n"));
    // No clock is set in this test, so the window is made very wide to contain the real time. The
    // listed name differs from the package's own "plain", which shows below that the list's name
    // is the one reported.
    ASSERT_TRUE(folder.WriteConfig({{L"plain", L"素", 1000, 2'000'000'000}}));
    KFloatSkinMgr manager(folder.moduleDir());
    manager.Start();
    KFloatSkinMgrClient client(&manager);
    skin_test::RecordingObserver observer;
    client.AddObserver(&observer);

    FloatSkinInfo current;
    client.GetCurrentSkin(current);
    // Before any choice is made the manager reports the default skin.
    EXPECT_EQ(current.id, L"default");
    EXPECT_EQ(current.single, 1);

    client.SetCurrentSkin(L"plain");
    EXPECT_EQ(observer.events(), std::vector<std::wstring>{L"changed:plain"});
    client.GetCurrentSkin(current);
    EXPECT_EQ(current.id, L"plain");
    EXPECT_EQ(current.name, L"素");
    EXPECT_EQ(client.GetSkinConfig(L"skin", L"rand_anim1"), L"2");

    RecordingSink sink;
    EXPECT_EQ(client.GetSkinData(L"script.svg", &sink), 1);
    EXPECT_NE(sink.bytes.find("<svg"), std::string::npos);
    RecordingSink nothing;
    // A missing file gives 0 and leaves the sink untouched, so a caller can tell it from an empty
    // one.
    EXPECT_EQ(client.GetSkinData(L"missing.png", &nothing), 0);
    EXPECT_TRUE(nothing.bytes.empty());

    // The observer is declared after the manager and so destroyed before it; it has to be removed
    // while both exist. The switch to default that follows must add no second event.
    client.RemoveObserver(&observer);
    client.SetCurrentSkin(L"default");
    EXPECT_EQ(observer.events().size(), 1u);
    manager.Stop();
}

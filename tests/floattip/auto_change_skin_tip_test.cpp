// The automatic skin-change tip on its real page: its click codes, its texts, what its choices
// tell the ball, and its one record and "showing" setting on every way it ends.
#include "common/pellix/k_pellix_params.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_action_notify.h"
#include "floattip/tip_factory.h"
#include "floattip/tips/auto_skin_tip_source.h"
#include "floattip/tips/k_auto_change_skin_tip.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/page_shot.h"
#include "support/recording_tip_notify.h"
#include "support/registry_scratch.h"
#include "support/report_records.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rz::test::PumpUntil;

namespace {

TEST(AutoChangeSkinTip, TakesTheManagersCloseAsItsClickUnlessTheUserChose) {
    const struct {
        const char* what;
        int reason, click;
        bool known;
        int result;
    } cases[] = {
        {"another close", 4, 5, true, kSkinTipClickOther},
        {"replaced", 3, 0, true, kSkinTipClickReplaced},
        {"replaced after no need", 3, kSkinTipClickNoNeed, false, kSkinTipClickNoNeed},
        {"replaced after the cross, known skin", 3, kSkinTipClickClose, true, kSkinTipClickClose},
        {"replaced after the cross, unknown skin", 3, kSkinTipClickClose, false, kSkinTipClickReplaced},
        {"time-out", 1, 0, true, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(AutoSkinTipClickOnRequest(c.reason, c.click, c.known), c.result) << c.what;
}

TEST(AutoChangeSkinTip, FillsEmptyTextsWithItsOwn) {
    const struct {
        const wchar_t *skin, *section, *key, *package, *text;
    } cases[] = {
        {L"winter", L"newtip", L"noneedheight", L"", L"39"},
        {L"winter", L"newtip", L"content", L"", L"加速球皮肤换新，快来玩儿！"},
        {L"winter", L"newtip", L"use", L"穿上", L"穿上"},
        {L"springtime", L"newtip", L"content", L"", L"春风暖大地，春主题皮肤上线"},
        {L"springtime", L"newtip", L"usebtnx", L"", L"180"},
        {L"winter", L"newtip", L"unknown", L"", L""},
        {L"winter", L"other", L"content", L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoSkinTipText(c.skin, c.section, c.key, c.package), c.text) << rz::WideToUtf8(c.key);
}

class Source : public IAutoSkinTipSource {
public:
    std::wstring AutoChangeSkin() override { return L"springtime"; }
    bool IsAutoChangeSkinKnown() override { return known; }
    int BallAnimFlag() override { return 1; }
    std::wstring TipMarker() override { return L"springtime"; }
    std::wstring AutoSkinConfig(const std::wstring&, const std::wstring&) override { return {}; }
    bool ReadAutoSkinStream(const std::wstring& path, std::string&) override {
        streams.push_back(path);
        return false;
    }
    void CurrentSkin(std::wstring& id, int& single) override {
        id = L"default";
        single = 1;
    }
    std::wstring CurrentSkinConfig(const std::wstring&, const std::wstring&) override { return {}; }
    bool ReadCurrentSkinStream(const std::wstring&, std::string&) override { return false; }
    bool IsSkinPresent(const std::wstring&) override { return false; }
    std::wstring PreviousSkin() override { return L"glacier"; }

    bool known = true;
    std::vector<std::wstring> streams;
};

using Ball = rz::test::RecordingTipNotify;
using rz::test::CountRecordLines;

std::string RecordLine(int click) {
    return " velm_ball_skinguide:4721 display=1&click=" + std::to_string(click) + "&skin_id=springtime&ver=3&test=1\n";
}

class AutoSkinTipWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine());
        rz::KXrEngineApi::Instance().XrInitThread();
        ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    }
    void SetUp() override {
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", m_suite.path()));
        for (const wchar_t* name :
             {L"operation_glidepad_autoskin_tip_showing", L"operation_glidepad_autoskin_tip_showed"})
            m_registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, name);
        rz::SetBallTipActionNotify(&m_ball);
        SetAutoSkinTipSource(&m_source);
    }
    void TearDown() override {
        rz::SetBallTipActionNotify(nullptr);
        SetAutoSkinTipSource(nullptr);
    }

    KAutoChangeSkinTip* Open() {
        auto* tip = static_cast<KAutoChangeSkinTip*>(CreateTipByName(KAutoChangeSkinTip::kName));
        EXPECT_NE(tip, nullptr);
        pellix::IParamBag* config = CreatePellixParamBag();
        rz::PutActionNotify(config, &m_ball);
        config->SetInt(L"shrink_dir", 2);
        tip->SetConfig(config);
        EXPECT_EQ(tip->Create(nullptr), 0);
        tip->Show(0, 0, 1);
        EXPECT_TRUE(PumpUntil([&] { return tip->IsPageReady(); }));
        PumpUntil([] { return true; });
        return tip;
    }
    static int Showing() {
        int value = -1;
        rz::RegReadInt(L"glidepad_autoskin_tip_showing", value);
        return value;
    }
    // What a click on the page's part `id` does.
    static void Press(KAutoChangeSkinTip* tip, const wchar_t* id) {
        rz::CallScriptStringString(tip->GetVM(), L"UiAct", id, L"");
    }

    rz::test::RegistryScratch m_registry;
    rz::test::ScratchFolder m_suite;
    Ball m_ball;
    Source m_source;
};

TEST_F(AutoSkinTipWindow, UsingTheSkinTellsTheBallAndEndsTheTipWithOneRecord) {
    const size_t before = CountRecordLines(RecordLine(kSkinTipClickButtonReport));
    KAutoChangeSkinTip* tip = Open();
    EXPECT_EQ(Showing(), 1);
    std::wstring showed;
    EXPECT_TRUE(rz::ReadOperationValue(L"glidepad_autoskin_tip_showed", showed));
    EXPECT_EQ(showed, L"springtime");
    EXPECT_EQ(tip->NotifyTarget(), &m_ball);
    // The ball lets the card fade in once it has made way for it.
    tip->OnTipEnded();
    EXPECT_TRUE(PumpUntil([&] { return rz::test::PageAlphaAt(tip->GetPage(), 400, 120, 200, 60) == 255; }));
    rz::test::SavePageShot(tip->GetPage(), 400, 120, L"autochangeskin_tip");
    EXPECT_EQ(m_source.streams, (std::vector<std::wstring>{L"images/new_autochangeskin_tip_pic.png"}))
        << "the offered skin's picture";
    Press(tip, L"use");
    EXPECT_EQ(m_ball.calls, (std::vector<std::wstring>{L"autochangeskin_tip use_autoskin"}));
    EXPECT_EQ(tip->GetState(), kTipClosed) << "the page ends the tip after the choice";
    EXPECT_EQ(Showing(), 0);
    tip->Close();
    EXPECT_EQ(CountRecordLines(RecordLine(kSkinTipClickButtonReport)), before + 1) << "once";
    static_cast<IKFloatTip*>(tip)->Destroy();
}

TEST_F(AutoSkinTipWindow, NoNeedAndAnUnknownSkinAndATimeOutEachEndItOnce) {
    KAutoChangeSkinTip* tip = Open();
    Press(tip, L"noneed");
    EXPECT_EQ(m_ball.calls, (std::vector<std::wstring>{L"autochangeskin_tip no_need"}));
    EXPECT_EQ(tip->ClickCode(), kSkinTipClickNoNeed);
    tip->RequestClose(3);
    EXPECT_EQ(tip->ClickCode(), kSkinTipClickNoNeed) << "the user's choice stays";
    EXPECT_EQ(tip->GetState(), kTipClosed);
    static_cast<IKFloatTip*>(tip)->Destroy();

    m_source.known = false;
    m_ball.calls.clear();
    tip = Open();
    Press(tip, L"use");
    EXPECT_TRUE(m_ball.calls.empty()) << "a skin the manager does not list is not put on";
    static_cast<IKFloatTip*>(tip)->Destroy();

    const size_t before = CountRecordLines(RecordLine(kSkinTipClickTimeout));
    tip = Open();
    tip->RequestClose(kCloseReasonTimeout);
    tip->Close();
    EXPECT_TRUE(PumpUntil([&] { return tip->GetState() == kTipClosed; })) << "the card fades, then ends";
    EXPECT_EQ(tip->ClickCode(), kSkinTipClickTimeout);
    EXPECT_EQ(Showing(), 0);
    EXPECT_EQ(CountRecordLines(RecordLine(kSkinTipClickTimeout)), before + 1);
    static_cast<IKFloatTip*>(tip)->Destroy();
}

}  // namespace

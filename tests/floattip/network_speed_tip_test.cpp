/*
 * Checks the network speed tip from its texts to its window. The first tests cover the functions
 * that build and judge the texts and that choose what the panel is told for a mode. The window
 * tests open a tip for a mode and a program, and see whether it shows or ends at once with a
 * reason, and what it stores and reports when the user wants no more reminders. They need the icon
 * file that SetUp() writes before the tip opens.
 */
#include "common/pellix/k_pellix_params.h"
#include "floattip/tips/k_network_speed_tip.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/param_bag.h"
#include "support/served_component.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

TEST(NetworkSpeedTip, BuildsItsTextsAndChecksThem) {
    EXPECT_EQ(NetworkModeText(kNetworkModeGame), L"游戏模式");
    EXPECT_EQ(NetworkModeText(kNetworkModeVideo), L"视频模式");
    // A mode that is neither game nor video has no text, and the empty text is what later makes
    // the tip invalid.
    EXPECT_EQ(NetworkModeText(2), L"");
    EXPECT_EQ(NetworkMainText(L"游戏模式", L"星海对决"), L"进入游戏模式，星海对决更流畅");
    // Only the first row is complete. Each of the others lacks one thing: the program id, the mode
    // text, the name or the icon. The main text is built from the same row, so it is not empty
    // even where the name is.
    const struct {
        const char* what;
        int softId;
        const wchar_t *mode, *name;
        bool icon, valid;
    } cases[] = {
        {"whole", 7, L"游戏模式", L"星海对决", true, true}, {"no program", 0, L"游戏模式", L"星海对决", true, false},
        {"another mode", 7, L"", L"星海对决", true, false}, {"no name", 7, L"视频模式", L"", true, false},
        {"no icon", 7, L"视频模式", L"影音", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            AreNetworkTipTextsValid(c.softId, c.mode, c.name, NetworkMainText(c.mode, c.name), L"一键保护", c.icon),
            c.valid)
            << c.what;
}

TEST(NetworkSpeedTip, HandsTheModeToThePanel) {
    // Mode 1 leads to source 3 and mode 4 to source 4. Any other mode, here 2, has to give empty
    // texts and 0 rather than null, since the strings are compared by content.
    const struct {
        int mode;
        const wchar_t *kind, *source, *key;
        int from;
    } cases[] = {
        {1, L"game", L"3", L"network_gamemde_pop", 101},
        {4, L"video", L"4", L"network_videomde_pop", 100},
        {2, L"", L"0", L"", 0},
    };
    for (const auto& c : cases) {
        const NetworkProtectHandOver handOver = NetworkProtectFor(c.mode);
        EXPECT_STREQ(handOver.kind, c.kind) << c.mode;
        EXPECT_STREQ(handOver.source, c.source) << c.mode;
        EXPECT_EQ(handOver.from, c.from) << c.mode;
        EXPECT_STREQ(NetworkNoShowKey(c.mode), c.key) << c.mode;
    }
}

using rz::test::Bag;

// An icon for program 777001 beside the test program, as the suite ships one beside the module.
class NetworkSpeedTipWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
    }
    void SetUp() override {
        ASSERT_TRUE(m_popCentre.Serving());
        std::filesystem::create_directories(m_icons);
        // A single zero byte is no picture, yet the tip accepts its parameters with it: for these
        // tests it is enough that the file exists.
        std::ofstream(m_icons / L"777001.png", std::ios::binary).put('\0');
    }
    // Removes just the file and leaves the folders, which SetUp() accepts when they are already
    // there.
    void TearDown() override { std::filesystem::remove(m_icons / L"777001.png"); }

    static KNetworkSpeedTip* Open(int mode, int softId) {
        auto* tip = new KNetworkSpeedTip();
        // Parameters and configuration go in before Create(), so they are in place when the page
        // asks for them.
        tip->SetParam(
            Bag({{L"NetworkMode", mode}, {L"SoftID", softId}, {L"SoftLocalID", 3}}, {{L"SoftName", L"影音"}}));
        tip->SetConfig(Bag({{L"timeout", 5}}));
        EXPECT_EQ(tip->Create(nullptr), 0);
        tip->Show(0, 0, 1);
        EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
        return tip;
    }

    // m_icons is built from m_data, so m_data has to be declared first.
    const std::filesystem::path m_data = std::filesystem::path(rz::test::TestProgramFolder()) / L"data";
    const std::filesystem::path m_icons = m_data / L"softicon" / L"softicon48";
    rz::test::ServedComponent m_popCentre{L"IPopCenterIpcServer", {L"OnIpcServer"}, {L"funtype", L"popid", L"reason"}};
};

TEST_F(NetworkSpeedTipWindow, AnotherModeOrAMissingIconGivesReasonNineAndEndsAtPageReady) {
    // Each pair fails for one cause: 2 is a wrong mode with an icon present, and 777002 is a
    // program without an icon in a valid mode.
    for (const auto& [mode, softId] : {std::pair{2, 777001}, std::pair{1, 777002}}) {
        KNetworkSpeedTip* tip = Open(mode, softId);
        EXPECT_FALSE(tip->AreParamsValid()) << mode;
        EXPECT_EQ(tip->NoShowReason(), 9) << mode;
        EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; })) << mode;
        EXPECT_FALSE(tip->IsTipShown());
        // A tip that was not shown must not report a close.
        EXPECT_TRUE(m_popCentre.Values(L"reason").empty());
        static_cast<IKFloatTip*>(tip)->Destroy();
    }
}

TEST_F(NetworkSpeedTipWindow, NeverRemindInVideoModeIsStoredAndReportsCodeFour) {
    std::filesystem::create_directories(m_data);
    KNetworkSpeedTip* tip = Open(kNetworkModeVideo, 777001);
    ASSERT_TRUE(tip->IsTipShown());
    EXPECT_EQ(tip->NoShowReason(), 0);
    EXPECT_EQ(tip->MainText(), L"进入视频模式，影音更流畅");
    const std::wstring popData = (m_data / L"popdata.ini").wstring();
    ::WritePrivateProfileStringW(L"no_show_anymore", L"network_videomde_pop", nullptr, popData.c_str());
    // The key was deleted just before by writing a null value, so a 1 read afterwards can only
    // come from this click and not from an earlier run.
    rz::CallScript(tip->GetVM(), L"CppClickCloseForever");
    EXPECT_EQ(::GetPrivateProfileIntW(L"no_show_anymore", L"network_videomde_pop", 0, popData.c_str()), 1);
    // Compares the whole list, so a second report would fail as well as a wrong code.
    EXPECT_EQ(m_popCentre.Values(L"reason"), std::vector<int>{4});
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    static_cast<IKFloatTip*>(tip)->Destroy();
}

}  // namespace

// What the menu and its sub-menu ask of other objects over the messaging library: the ball's
// close confirmation and status, and the game detection service's manual game mode.
#include "common/glidepad_settings.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "glidepad/menu/k_float_sub_menu_win.h"
#include "glidepad/menu/k_main_wnd_menu.h"
#include "glidepad/menu/menu_rows.h"
#include "support/registry_scratch.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Stands for another object: it keeps every bag it got and answers with the bag `reply` fills.
class Peer {
public:
    Peer(const wchar_t* object, std::initializer_list<const wchar_t*> methods) : m_object(object) {
        pellix::IServer* server = GetIpcInterface();
        for (const wchar_t* method : methods)
            server->RegisterMethod(object, method, PellixExecWrap<Peer>::Create(this, &Peer::Exec));
        started = server->StartServing(object) == pellix::kOk;
    }
    ~Peer() { GetIpcInterface()->RemoveObject(m_object); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    int32_t Exec(pellix::IParamBag* in, pellix::IParamBag* out) {
        KPellixParams copy;
        if (in) copy.Bag()->Parse(in->ToText());
        calls.push_back({copy.Bag()->GetInt(L"MenuX", -1), copy.Bag()->GetInt(L"MenuY", -1),
                         copy.Bag()->GetInt(L"from", -1), copy.Bag()->GetInt(L"FromInt", -1),
                         copy.Bag()->GetString(L"FromType", L"")});
        if (reply && out) reply(out);
        return 0;
    }

    struct Call {
        int menuX, menuY, from, fromInt;
        std::wstring fromType;
    };
    std::vector<Call> calls;
    std::function<void(pellix::IParamBag*)> reply;
    bool started = false;

private:
    const wchar_t* m_object;
};

class NoBall : public IMainMenuBall {
public:
    void EnableShrink(int, const wchar_t*, int) override {}
    void ShowSkinCenter() override {}
    void LaunchDesktopOrganizer() override {}
    void LaunchWeatherPanel(const wchar_t*) override {}
    void LaunchScreenCapture() override {}
    void LaunchScreenRecord() override {}
    void SnapToNearestEdge() override {}
    void ShowSpeedTab(int) override {}
    bool ForceHideSpeedUpResultTip() override { return false; }
    void CallBallScriptInt(const wchar_t*, int) override {}
    bool IsFloatMainVisible() override { return false; }
    void SendFloatPanelCommand(const std::wstring&) override {}
    void SetOpacityMode(int) override {}
    RECT GetContentRect() override { return content; }
    int GetCpuLoad() override { return 0; }
    int GetMemoryLoad() override { return 0; }
    int GetUserSceneMode() override { return 3; }
    RECT content{};
};

class MenuIpc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_NE(GetIpcInterface(), nullptr);
    }
};

}  // namespace

TEST_F(MenuIpc, TheCloseConfirmationOpensAboveTheBall) {
    Peer ball(L"KSmallGlidePad", {L"ShowConfirmDlg"});
    ASSERT_TRUE(ball.started);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    NoBall content;
    content.content = {work.left + 400, work.top + 500, work.left + 480, work.top + 580};
    KFloatSubMenuWin sub;
    sub.SetBall(&content);
    sub.OnMenuItem(KFloatSubMenuWin::kCloseWithConfirm);
    sub.SetBall(nullptr);
    sub.OnMenuItem(KFloatSubMenuWin::kCloseWithConfirm);
    ASSERT_EQ(ball.calls.size(), 2u);
    EXPECT_EQ(ball.calls[0].menuX, work.left + 440 - 175);
    EXPECT_EQ(ball.calls[0].menuY, work.top + 500 - 343);
    EXPECT_EQ(ball.calls[0].fromType, L"KFloatSubMenuWin");
    EXPECT_EQ(ball.calls[0].fromInt, 3);
    EXPECT_EQ(ball.calls[1].menuX, 0) << "without a ball the point is the origin";
    EXPECT_EQ(ball.calls[1].menuY, 0);
}

TEST_F(MenuIpc, TheRecordsModeFollowsTheBallsStatus) {
    Peer ball(L"KSmallGlidePad", {L"GetGlidePadStatus"});
    ASSERT_TRUE(ball.started);
    for (const auto& [status, mode] : {std::pair{4, 2}, std::pair{14, 1}, std::pair{7, 0}}) {
        ball.reply = [status = status](pellix::IParamBag* out) { out->SetInt(L"cur_status", status); };
        EXPECT_EQ(menu::GetBallReportMode(), mode) << status;
    }
}

TEST_F(MenuIpc, GameModeRowAsksTheDetectionServiceAndRemembersTheManualChoice) {
    Peer detection(L"KGameDetect", {L"EnterGameModeManually"});
    ASSERT_TRUE(detection.started);
    rz::test::RegistryScratch registry;
    for (const wchar_t* name : {rz::ball_setting::kGameModeManual, rz::ball_setting::kGameModeManual2})
        registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, std::wstring(rz::kOperationValuePrefix) + name);
    KMainWndMenu menu;
    MenuItemEntry row;
    row.command = menu::kGameMode;
    menu.OnCommand(row);
    ASSERT_EQ(detection.calls.size(), 1u);
    EXPECT_EQ(detection.calls[0].from, 1);
    for (const wchar_t* name : {rz::ball_setting::kGameModeManual, rz::ball_setting::kGameModeManual2}) {
        int value = 0;
        EXPECT_TRUE(rz::RegReadInt(name, value) && value == 1) << rz::WideToUtf8(name);
    }
}

#include "glidepad/ball_visibility.h"
#include "common/reg_key.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr wchar_t kPetKey[] = L"Software\\Halvora\\assistant\\pets";

// A plain window that answers hit tests itself (a static control lets WindowFromPoint through).
HWND PlainWindow(const wchar_t* title, int x, DWORD exStyle) {
    static const ATOM atom = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"BallVisibilityTest";
        return RegisterClassW(&windowClass);
    }();
    return CreateWindowExW(exStyle, MAKEINTATOM(atom), title, WS_POPUP | WS_VISIBLE, x, 100, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

TEST(BallVisibility, ShowsTheBallOnlyForTheDefaultPet) {
    EXPECT_TRUE(ShowRequestShowsBall(true, kDefaultPetId));
    EXPECT_FALSE(ShowRequestShowsBall(true, 990002));
    EXPECT_FALSE(ShowRequestShowsBall(false, kDefaultPetId));
}

TEST(BallVisibility, AHiddenBallTellsTheAssistantByTheReason) {
    const struct {
        bool show;
        const wchar_t* reason;
        AssistantStep step;
    } cases[] = {
        {false, L"OutFullScreen", AssistantStep::ShowRole},
        {true, L"InFullScreen", AssistantStep::HideRole},
        {false, L"ShowGlidePadSettingChange", AssistantStep::Exit},
        {true, L"ShowGlidePadSettingChange", AssistantStep::ShowRole},
        {false, L"SilentInstall", AssistantStep::Close},
        {true, L"IPC Navigate ShowGlidePad", AssistantStep::ShowRole},
        {false, L"infullscreen", AssistantStep::Close},
    };
    for (const auto& c : cases) EXPECT_EQ(AssistantStepFor(c.show, c.reason), c.step) << WideToUtf8(c.reason);
}

TEST(BallVisibility, ASilentInstallTurnsTheBallOff) {
    EXPECT_TRUE(SilentInstallHidesBall(true, 0, true));
    EXPECT_FALSE(SilentInstallHidesBall(true, kSilentInstallKeepsBallTryNo, true));
    EXPECT_FALSE(SilentInstallHidesBall(true, 0, false));
    EXPECT_FALSE(SilentInstallHidesBall(false, 0, true));
}

TEST(BallVisibility, HidesForFullScreenAndComesBackByTheSetting) {
    const struct {
        const char* what;
        bool fullScreen, was, setting;
        FullScreenStep step;
    } cases[] = {
        {"starts", true, false, true, FullScreenStep::Hide},
        {"starts, setting off", true, false, false, FullScreenStep::Hide},
        {"lasts", true, true, true, FullScreenStep::None},
        {"ends", false, true, true, FullScreenStep::Show},
        {"ends, setting off", false, true, false, FullScreenStep::None},
        {"never was", false, false, true, FullScreenStep::None},
    };
    for (const auto& c : cases) EXPECT_EQ(FullScreenChange(c.fullScreen, c.was, c.setting), c.step) << c.what;
}

TEST(BallVisibility, NoInterruptDropsTopMostUnlessFullScreen) {
    const struct {
        const char* what;
        bool noInterrupt, was, manual, fullScreen, topmostSetting;
        NoInterruptStep step;
    } cases[] = {
        {"manual on", true, false, true, false, true, {true, true, 3, TopMostStep::Drop}},
        {"automatic on", true, false, false, false, true, {true, true, 4, TopMostStep::Drop}},
        {"on in full screen", true, false, false, true, true, {true, true, 4, TopMostStep::None}},
        {"still on", true, true, true, false, true, {false, false, 0, TopMostStep::None}},
        {"off", false, true, false, false, true, {true, false, 0, TopMostStep::Restore}},
        {"off, setting off", false, true, false, false, false, {true, false, 0, TopMostStep::None}},
        {"still off", false, false, false, false, true, {false, false, 0, TopMostStep::None}},
    };
    for (const auto& c : cases) {
        const NoInterruptStep step = NoInterruptChange(c.noInterrupt, c.was, c.manual, c.fullScreen, c.topmostSetting);
        EXPECT_EQ(step.change, c.step.change) << c.what;
        EXPECT_EQ(step.on, c.step.on) << c.what;
        EXPECT_EQ(step.tipReason, c.step.tipReason) << c.what;
        EXPECT_EQ(step.topMost, c.step.topMost) << c.what;
    }
}

TEST(BallVisibility, ReadsTheNoticeAndTheRecheck) {
    const struct {
        const char* what;
        intptr_t fullscreen;
        int playgame, noint;
        FullScreenState state;
    } notices[] = {
        {"quiet", 0, 0, 0, {false, false, false}},         {"full screen", 1, 0, 0, {false, true, false}},
        {"no-interrupt", 0, 0, 1, {true, false, true}},    {"game", 0, 1, 0, {true, false, false}},
        {"odd values", 7, 3, 0x10001, {true, true, true}},
    };
    for (const auto& c : notices) {
        const FullScreenState state = NoticeState(c.fullscreen, PackNoInterruptNotice(c.playgame, c.noint));
        EXPECT_EQ(state.noInterrupt, c.state.noInterrupt) << c.what;
        EXPECT_EQ(state.fullScreen, c.state.fullScreen) << c.what;
        EXPECT_EQ(state.manual, c.state.manual) << c.what;
    }

    const struct {
        bool busy, noint, game;
        FullScreenState state;
    } rechecks[] = {
        {false, false, false, {false, false, false}},
        {true, false, false, {true, true, false}},
        {false, true, false, {true, false, false}},
        {false, false, true, {true, false, true}},
    };
    for (const auto& c : rechecks) {
        const FullScreenState state = RecheckedState(c.busy, c.noint, c.game);
        EXPECT_EQ(state.noInterrupt, c.state.noInterrupt);
        EXPECT_EQ(state.fullScreen, c.state.fullScreen);
        EXPECT_EQ(state.manual, c.state.manual);
    }
}

TEST(BallVisibility, HideLockCountsEachSourceOnce) {
    std::set<std::wstring> sources;
    EXPECT_FALSE(UpdateLockSources(sources, L"", 1));
    EXPECT_TRUE(UpdateLockSources(sources, L"tip", 1));
    EXPECT_FALSE(UpdateLockSources(sources, L"tip", 1));
    EXPECT_TRUE(UpdateLockSources(sources, L"centre", 1));
    EXPECT_FALSE(UpdateLockSources(sources, L"centre", 2));
    EXPECT_TRUE(UpdateLockSources(sources, L"tip", 0));
    EXPECT_FALSE(UpdateLockSources(sources, L"tip", 0));
    EXPECT_EQ(sources, std::set<std::wstring>{L"centre"});
}

TEST(BallVisibility, KeepsALockedBallClearOfTheMargins) {
    const RECT work{0, 0, 1920, 1040};
    const struct {
        const char* what;
        RECT window, margins, target;
    } cases[] = {
        {"no margins", {-50, -50, 250, 150}, {0, 0, 0, 0}, {-50, -50, 250, 150}},
        {"bottom margin", {500, 640, 800, 1020}, {0, 0, 0, 40}, {500, 620, 800, 1000}},
        {"left and top", {10, 5, 310, 205}, {100, 60, 0, 0}, {100, 60, 400, 260}},
        {"right", {1700, 300, 2000, 500}, {0, 0, 30, 0}, {1590, 300, 1890, 500}},
        {"already clear", {500, 300, 800, 500}, {100, 100, 100, 100}, {500, 300, 800, 500}},
    };
    for (const auto& c : cases) EXPECT_TRUE(KeepClearOfMargins(c.window, work, c.margins) == c.target) << c.what;
}

TEST(BallVisibility, FindsTheHideSwitchOnTheCommandLine) {
    EXPECT_TRUE(HasHideGlidePadSwitch(L"ombrel.exe /hideglidepad"));
    EXPECT_TRUE(HasHideGlidePadSwitch(L"x -hideglidepad -y"));
    EXPECT_FALSE(HasHideGlidePadSwitch(L"ombrel.exe /runhide"));
    EXPECT_FALSE(HasHideGlidePadSwitch(L""));
}

TEST(BallVisibility, MarksOnePetActive) {
    std::map<int, PetEntry> pets{{99, {99, L"990001", true}}, {12, {12, L"120003", false}}};
    EXPECT_TRUE(MarkPetActive(pets, 120003));
    EXPECT_FALSE(pets[99].active);
    EXPECT_TRUE(pets[12].active);
    EXPECT_EQ(ActivePetIdOf(pets), 120003);

    EXPECT_TRUE(MarkPetActive(pets, 130001));
    EXPECT_EQ(pets[13].petId, L"130001");
    EXPECT_EQ(ActivePetIdOf(pets), 130001);

    EXPECT_TRUE(MarkPetActive(pets, 7));
    EXPECT_EQ(pets[7].petId, L"7");

    EXPECT_FALSE(MarkPetActive(pets, 0));
    EXPECT_FALSE(MarkPetActive(pets, -20000));
    EXPECT_EQ(ActivePetIdOf(pets), 7);
}

TEST(BallVisibility, WritesThePetListTheAssistantReads) {
    rz::test::RegistryScratch scratch;
    RegDeleteKeyW(HKEY_CURRENT_USER, kPetKey);
    EXPECT_FALSE(SetActivePet(130001)) << "no pet list key";

    ASSERT_TRUE(scratch.SetString(HKEY_CURRENT_USER, kPetKey, L"pet_list",
                                  L"[{\"group_id\":99,\"pet_id\":\"990001\",\"is_active\":true}]"));
    ASSERT_TRUE(SetActivePet(130001));
    EXPECT_EQ(GetActivePetId(), 130001);
    ASSERT_TRUE(SetActivePet(990001));
    EXPECT_EQ(GetActivePetId(), 990001);

    std::map<int, PetEntry> pets;
    KRegKey key;
    std::wstring text;
    ASSERT_TRUE(key.OpenExisting(HKEY_CURRENT_USER, kPetKey, KEY_READ));
    ASSERT_TRUE(key.QueryString(L"pet_list", text));
    ASSERT_TRUE(ParseActivePetId(text, pets));
    EXPECT_EQ(pets.size(), 2u);
    EXPECT_FALSE(pets[13].active);
}

TEST(BallVisibility, TopMostGivesWayToTheLockScreen) {
    const auto topMost = [](HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    const HWND ball = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_LAYERED, L"STATIC", L"ball", WS_POPUP | WS_VISIBLE, 100,
                                      100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(ball);
    EXPECT_TRUE(ApplyTopMost(ball, true));
    EXPECT_TRUE(topMost(ball));
    EXPECT_FALSE(ApplyTopMost(ball, false));
    EXPECT_FALSE(topMost(ball));
    EXPECT_TRUE(ApplyTopMost(ball, true));
    EXPECT_TRUE(topMost(ball));

    const HWND lock = CreateWindowExW(0, L"STATIC", kLockScreenWindowTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      nullptr, nullptr);
    ASSERT_TRUE(lock);
    EXPECT_FALSE(ApplyTopMost(ball, true));
    EXPECT_FALSE(topMost(ball));
    DestroyWindow(lock);
    DestroyWindow(ball);
}

TEST(BallVisibility, OnlyAnotherProgramCoversTheBall) {
    const HWND ball = PlainWindow(L"ball", 100, WS_EX_TOPMOST);
    ASSERT_TRUE(ball);
    const HWND mine = PlainWindow(L"over", 600, WS_EX_TOPMOST);
    ASSERT_TRUE(mine);
    EXPECT_TRUE(IsCoveredAt(ball, {225, 200})) << "the ball itself";
    EXPECT_FALSE(IsCoveredAt(ball, {725, 200})) << "a window of this process";
    DestroyWindow(mine);
    DestroyWindow(ball);
}

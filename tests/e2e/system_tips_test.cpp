// The system tips as the suite's other processes ask for them: this test process asks the tray
// host's tip manager, serves the speed-up component the tips report to, and clicks the tips as a
// user would.
//
// With KGP_TIP_SHOTS naming a folder, each tip that is up writes NAME.ready there and waits for
// NAME.png, so that a script can take the screen as it stands.
#include "common/ball_commands.h"
#include "common/handle.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/reg_key.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "suite/lunvara.h"
#include "suite/ombrel.h"
#include "support/ball_on_screen.h"
#include "support/child_process.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/served_component.h"
#include "support/suite_copy.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using rz::test::ChildProcess;
using namespace std::chrono_literals;

constexpr DWORD kHostStartMs = 60000;
constexpr DWORD kHostEndMs = 30000;
// The pop centre's call that tells it a tip is shown.
constexpr int kPopCentreShown = 5;
// The lParam of the ball's move message that has it check its dock after the move.
constexpr LPARAM kCheckTheDock = 1;

struct Value {
    const wchar_t* name;
    std::wstring text;
    int number;
    bool isText;
};
Value Int(const wchar_t* name, int number) { return {name, L"", number, false}; }
Value Text(const wchar_t* name, std::wstring text) { return {name, std::move(text), 0, true}; }

std::wstring BagText(std::initializer_list<Value> values) {
    KPellixParams bag;
    for (const Value& v : values) {
        if (v.isText)
            bag.Bag()->SetString(v.name, v.text.c_str());
        else
            bag.Bag()->SetInt(v.name, v.number);
    }
    return bag.Bag()->ToText();
}

using rz::test::BallRect;
using rz::test::ClickAt;
using rz::test::WorkArea;

class SystemTips : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_speedUp.Serving());
        ASSERT_TRUE(m_popCentre.Serving());
        // A float panel left by an earlier host would take this host's panel commands.
        ASSERT_TRUE(NoFloatPanel());
        ASSERT_TRUE(e2e::CopySuiteWithout(rz::test::SuiteFolder(), m_suite.path(), {}));
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", m_suite.path()));
        m_host = std::make_unique<ChildProcess>(L"\"" + m_suite.path() + L"ombrel.exe\"");
        ASSERT_TRUE(m_host->WaitForOutput("ombrel: module started", kHostStartMs)) << m_host->Output();
        m_hostId = ::GetProcessId(m_host->Handle());
        ASSERT_TRUE(rz::test::WaitFor([&] { return e2e::VisibleWindowsOf(m_hostId).size() == 1; }));
        m_ball = e2e::VisibleWindowsOf(m_hostId).front();
        // The ball serves its rectangle once its page is ready.
        ASSERT_TRUE(rz::test::WaitFor([&] { return BallRect().right > 0; }));
    }
    void TearDown() override {
        if (!m_host) return;
        ChildProcess stop(L"\"" + m_suite.path() + L"suitectl.exe\" stop");
        EXPECT_EQ(stop.WaitForExit(kHostEndMs), 0) << stop.Output();
        EXPECT_EQ(m_host->WaitForExit(kHostEndMs), 0) << m_host->Output();
        EXPECT_TRUE(NoFloatPanel());
    }
    // The panel ends once the ball's window has gone; until its process has ended, a new start
    // hands its command to it.
    static bool NoFloatPanel() {
        return rz::test::WaitFor([] {
            rz::UniqueHandle processes(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
            PROCESSENTRY32W entry{};
            entry.dwSize = sizeof(entry);
            for (BOOL more = ::Process32FirstW(processes.get(), &entry); more;
                 more = ::Process32NextW(processes.get(), &entry))
                if (_wcsicmp(entry.szExeFile, lunvara::kProgramName) == 0) return false;
            return true;
        });
    }

    // How often the pop centre heard that a tip is shown.
    size_t ShownCount() {
        const std::vector<int> kinds = m_popCentre.Values(L"funtype");
        return static_cast<size_t>(std::count(kinds.begin(), kinds.end(), kPopCentreShown));
    }
    int ShowTip(const wchar_t* name, std::initializer_list<Value> param, std::initializer_list<Value> config) {
        m_shownBefore = ShownCount();
        KPellixIpcCall call(L"KFloatTipMgr");
        call.SetString(L"tipname", name);
        call.SetString(L"param", BagText(param).c_str());
        call.SetString(L"config", BagText(config).c_str());
        return call.Call(L"ShowTip");
    }
    int TipStatus(const wchar_t* name) {
        KPellixIpcCall call(L"KFloatTipMgr");
        call.SetString(L"tipname", name);
        return call.Call(L"GetTipStatus") == 0 ? call.GetInt(L"tipstatus", -1) : -1;
    }
    // The host's visible window that is not the ball, once there is one.
    HWND WaitForTipWindow() {
        HWND tip = nullptr;
        (void)rz::test::WaitFor([&] {
            for (HWND window : e2e::VisibleWindowsOf(m_hostId))
                if (window != m_ball) tip = window;
            return tip != nullptr;
        });
        return tip;
    }
    bool NoTipWindow() {
        const auto windows = e2e::VisibleWindowsOf(m_hostId);
        return std::none_of(windows.begin(), windows.end(), [&](HWND w) { return w != m_ball; });
    }
    bool WaitForNoTipWindow() {
        return rz::test::WaitFor([&] { return NoTipWindow(); });
    }
    // Clicks at `point` now and then until the tip window `tip` has gone.
    bool ClickUntilGone(HWND tip, POINT point) {
        int polls = 0;
        return rz::test::WaitFor([&] {
            if (polls++ % 15 == 0) ClickAt(point);
            return !::IsWindowVisible(tip);
        });
    }
    // The tip's page has placed it once the tip tells the pop centre it is shown. Its round
    // picture then covers the ball (held 10 px inside the work area near an edge, and below or
    // above it where the card would leave the screen), and the card, from 16 to 104 below the
    // window's top and `drawnWidthRight` or `drawnWidthLeft` wide, stays inside the work area.
    void ExpectBesideTheBall(HWND tip, int drawnWidthRight, int drawnWidthLeft) {
        ASSERT_TRUE(rz::test::WaitFor([&] { return ShownCount() > m_shownBefore; })) << "the tip was never placed";
        RECT window{};
        ::GetWindowRect(tip, &window);
        const RECT ball = BallRect();
        const RECT area = WorkArea();
        const bool left = std::abs(window.left + 330 - ball.left) <= 10;
        EXPECT_TRUE(left || std::abs(window.left + 10 - ball.left) <= 10) << window.left << " against " << ball.left;
        EXPECT_TRUE(std::abs(window.top + 30 - ball.top) <= 10 || window.top == area.top ||
                    window.top == area.bottom - 120)
            << window.top << " against " << ball.top;
        EXPECT_GE(window.left + (left ? 40 : 0), area.left) << window.left;
        EXPECT_GE(window.top + 16, area.top) << window.top;
        EXPECT_LE(window.left + (left ? drawnWidthLeft : drawnWidthRight), area.right) << window.left;
        EXPECT_LE(window.top + 104, area.bottom) << window.top;
    }
    // Where the ball stands against where it was sent, for a failure's message.
    std::string DescribeBall(POINT wanted) {
        RECT window{};
        ::GetWindowRect(m_ball, &window);
        const RECT disc = BallRect();
        std::ostringstream text;
        text << "sent to " << wanted.x << "," << wanted.y << "; its disc at " << disc.left << "," << disc.top
             << ", its window at " << window.left << "," << window.top << (::IsWindowVisible(m_ball) ? "" : ", hidden");
        return text.str();
    }
    // The screen as it stands, for the gallery.
    void Shot(const std::wstring& name) {
        const wchar_t* folder = _wgetenv(L"KGP_TIP_SHOTS");
        if (!folder || !*folder) return;
        const std::filesystem::path base(folder);
        std::ofstream(base / (name + L".ready")).put('\n');
        EXPECT_TRUE(rz::test::WaitFor([&] { return std::filesystem::exists(base / (name + L".png")); }))
            << "no picture was taken";
    }

    // The speed-up component that the high-CPU tip tells what the user chose, and the pop centre.
    rz::test::ServedComponent m_speedUp{L"KSpeedUpFloatBgt", {L"NotifyDealHighCpuProcess"}, {L"soft", L"opt"}};
    rz::test::ServedComponent m_popCentre{L"IPopCenterIpcServer", {L"OnIpcServer"}, {L"funtype", L"popid", L"reason"}};
    rz::test::ScratchFolder m_suite;
    rz::test::RegistryScratch m_registry;
    std::unique_ptr<ChildProcess> m_host;
    DWORD m_hostId = 0;
    size_t m_shownBefore = 0;
    HWND m_ball = nullptr;
};

TEST_F(SystemTips, TheHighCpuTipAppearsOverTheBallAndItsButtonDealsWithTheProgram) {
    ASSERT_EQ(
        ShowTip(L"high_cpu_process_tip", {Int(L"softid", 1001), Text(L"softname", L"视频转换器"), Int(L"cpuusage", 87)},
                {Int(L"timeout", 30)}),
        0);
    const HWND tip = WaitForTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TipStatus(L"high_cpu_process_tip"), 1);
    ExpectBesideTheBall(tip, 364, 390);
    // The page shows itself once the ball has made way, or after a moment.
    Shot(L"high_cpu_process_tip");

    RECT window{};
    ::GetWindowRect(tip, &window);
    const bool left = window.left + 330 == BallRect().left;
    // The card fades in first; a click before it is there falls through to the desktop.
    EXPECT_TRUE(ClickUntilGone(tip, {window.left + (left ? 280 : 298), window.top + 85}));
    EXPECT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"high_cpu_process_tip") == 3; }));
    EXPECT_EQ(m_speedUp.Values(L"opt"), std::vector<int>{1}) << "the button deals with it and never declines";
    EXPECT_EQ(m_speedUp.Values(L"soft"), std::vector<int>{1001});
}

TEST_F(SystemTips, TheHighCpuTipStaysWholeOnTheScreenWithTheBallFreeAndAtEachEdge) {
    const RECT area = WorkArea();
    RECT ballWindow{};
    ::GetWindowRect(m_ball, &ballWindow);
    const RECT ball = BallRect();
    // Where the ball's disc goes: its top-left on the screen.
    const struct {
        const char* what;
        POINT disc;
    } places[] = {
        {"free", {(area.left + area.right) / 2 - 30, (area.top + area.bottom) / 2 - 30}},
        {"left edge", {area.left, (area.top + area.bottom) / 2 - 30}},
        {"top edge", {(area.left + area.right) / 2 - 30, area.top}},
        {"right edge", {area.right - 60, (area.top + area.bottom) / 2 - 30}},
        {"bottom edge", {(area.left + area.right) / 2 - 30, area.bottom - 60}},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        // The move goes through the ball's queue, as the suite's windows move it, so that it comes
        // after what the last tip posted as it closed: the release of its hide lock puts the ball
        // back where the lock found it, and would undo a move sent ahead of it.
        const int x = place.disc.x - (ball.left - ballWindow.left);
        const int y = place.disc.y - (ball.top - ballWindow.top);
        ::PostMessageW(m_ball, g_uMsgTipMove, MAKEWPARAM(WORD(x), WORD(y)), kCheckTheDock);
        // A ball left at an edge may dock into it, its disc partly past the edge.
        ASSERT_TRUE(rz::test::WaitFor([&] {
            const RECT now = BallRect();
            return std::abs(now.left - place.disc.x) <= 60 && std::abs(now.top - place.disc.y) <= 60;
        })) << DescribeBall(place.disc);
        ASSERT_EQ(ShowTip(L"high_cpu_process_tip",
                          {Int(L"softid", 1001), Text(L"softname", L"视频转换器"), Int(L"activetrigger", 1)},
                          {Int(L"timeout", 30)}),
                  0);
        const HWND tip = WaitForTipWindow();
        ASSERT_NE(tip, nullptr);
        ExpectBesideTheBall(tip, 364, 390);
        KPellixIpcCall close(L"KFloatTipMgr");
        close.SetString(L"tipname", L"high_cpu_process_tip");
        EXPECT_EQ(close.Call(L"CloseTip"), 0);
        EXPECT_TRUE(rz::test::WaitFor([&] { return !::IsWindowVisible(tip); }));
        ASSERT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"high_cpu_process_tip") == 3; }));
        // The ball comes back once the tip has gone.
        ASSERT_TRUE(rz::test::WaitFor([&] { return ::IsWindowVisible(m_ball) != FALSE; }));
    }
}

TEST_F(SystemTips, TheHighCpuTipTimesOutOnceTheMouseMovesAndDeclines) {
    ASSERT_EQ(
        ShowTip(L"high_cpu_process_tip", {Int(L"softid", 1001), Text(L"softname", L"解压工具")}, {Int(L"timeout", 1)}),
        0);
    ASSERT_NE(WaitForTipWindow(), nullptr);
    // The user moves the mouse about, away from the tip.
    int moves = 0;
    EXPECT_TRUE(rz::test::WaitFor([&] {
        ::SetCursorPos(2 + (++moves % 2) * 6, 2);
        return NoTipWindow();
    }));
    EXPECT_TRUE(rz::test::WaitFor([&] { return m_speedUp.Values(L"opt") == std::vector<int>{2}; }));
}

TEST_F(SystemTips, AHighCpuRequestWithoutAProgramShowsNothingAndDeclines) {
    ASSERT_EQ(ShowTip(L"high_cpu_process_tip", {Int(L"softid", 0), Text(L"softname", L"x")}, {Int(L"timeout", 30)}), 0);
    EXPECT_TRUE(rz::test::WaitFor([&] { return m_speedUp.Values(L"opt") == std::vector<int>{2}; }));
    EXPECT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"high_cpu_process_tip") == 3; }));
    EXPECT_TRUE(WaitForNoTipWindow());
}

// The float panel's commands so far, as the panel stand-in keeps them beside itself.
std::string PanelCommands(const std::wstring& suite) {
    std::ifstream file(std::filesystem::path(suite + L"lunvara_commands.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(SystemTips, TheLargeMemoryTipCoversTheBallTakesNewFiguresInPlaceAndHandsTheSpeedUpToThePanel) {
    ASSERT_EQ(ShowTip(L"seppdup_mem_tip", {Int(L"tiptype", 1), Text(L"memsize", L"157286400")}, {Int(L"timeout", 30)}),
              0);
    const HWND tip = WaitForTipWindow();
    ASSERT_NE(tip, nullptr);
    ExpectBesideTheBall(tip, 364, 390);
    // A second request while it is up changes its figures and opens no second window.
    EXPECT_EQ(
        ShowTip(L"seppdup_mem_tip", {Int(L"tiptype", 1), Text(L"memsize", L"314572800"), Int(L"activetrigger", 1)},
                {Int(L"timeout", 30)}),
        0);
    EXPECT_EQ(TipStatus(L"seppdup_mem_tip"), 1);
    EXPECT_EQ(WaitForTipWindow(), tip);
    Shot(L"seppdup_mem_tip");

    RECT window{};
    ::GetWindowRect(tip, &window);
    const bool left = window.left + 330 == BallRect().left;
    const size_t before = PanelCommands(m_suite.path()).size();
    EXPECT_TRUE(ClickUntilGone(tip, {window.left + (left ? 266 : 284), window.top + 85}));
    // The ball opens its panel for an automatic speed-up.
    EXPECT_TRUE(rz::test::WaitFor([&] {
        const std::string commands = PanelCommands(m_suite.path());
        return commands.size() > before && commands.find("panel_func:Navigate /param:", before) != std::string::npos;
    })) << PanelCommands(m_suite.path()).substr(before);
}

TEST_F(SystemTips, AStrongerTipReplacesTheMemoryTipAndAWeakerOneIsRefused) {
    ASSERT_EQ(ShowTip(L"seppdup_mem_tip", {Int(L"tiptype", 1), Text(L"memsize", L"157286400")}, {Int(L"timeout", 30)}),
              0);
    const HWND memory = WaitForTipWindow();
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(ShowTip(L"high_cpu_process_tip", {Int(L"softid", 1001), Text(L"softname", L"视频转换器")},
                      {Int(L"timeout", 30)}),
              0);
    EXPECT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"seppdup_mem_tip") == 3; }));
    EXPECT_TRUE(rz::test::WaitFor([&] {
        const HWND shown = WaitForTipWindow();
        return shown && shown != memory && !::IsWindowVisible(memory);
    }));
    EXPECT_EQ(TipStatus(L"high_cpu_process_tip"), 1);
    EXPECT_EQ(ShowTip(L"speedup_release_mem_tip", {Text(L"release_mem", L"2147483648")}, {Int(L"timeout", 30)}), -3)
        << "a weaker tip waits for no one and is refused";
}

TEST_F(SystemTips, TheReleasedMemoryTipStandsOverTheBallWithItsPictureOnIt) {
    ASSERT_EQ(ShowTip(L"speedup_release_mem_tip", {Text(L"release_mem", L"2147483648")}, {Int(L"timeout", 30)}), 0);
    const HWND tip = WaitForTipWindow();
    ASSERT_NE(tip, nullptr);
    // Placed once the page is ready, with the page's size and the round picture on the ball.
    RECT window{};
    const RECT ball = BallRect();
    const RECT area = WorkArea();
    EXPECT_TRUE(rz::test::WaitFor([&] {
        ::GetWindowRect(tip, &window);
        return window.right - window.left == 250 && (window.bottom == ball.bottom || window.top == ball.top);
    })) << "the tip at "
        << window.left << ", " << window.top << " against the ball at " << ball.left << ", " << ball.top;
    EXPECT_GE(window.left, area.left);
    EXPECT_LE(window.right, area.right);
    EXPECT_GE(window.top, area.top);
    EXPECT_LE(window.bottom, area.bottom);
    Shot(L"speedup_release_mem_tip");
}

TEST_F(SystemTips, TheNetworkTipShowsTheProgramsIconOverTheBallReplacesAWeakerTipAndOpensTheNetTab) {
    ASSERT_EQ(ShowTip(L"high_cpu_process_tip", {Int(L"softid", 1001), Text(L"softname", L"视频转换器")},
                      {Int(L"timeout", 30)}),
              0);
    const HWND weaker = WaitForTipWindow();
    ASSERT_NE(weaker, nullptr);
    // The sample icon of program 1001 ships with the suite.
    ASSERT_EQ(
        ShowTip(L"network_speed_tip",
                {Int(L"NetworkMode", 1), Int(L"SoftID", 1001), Int(L"SoftLocalID", 12), Text(L"SoftName", L"星海对决")},
                {Int(L"timeout", 30)}),
        0);
    EXPECT_TRUE(
        rz::test::WaitFor([&] { return TipStatus(L"high_cpu_process_tip") == 3 && !::IsWindowVisible(weaker); }));
    HWND tip = nullptr;
    EXPECT_TRUE(rz::test::WaitFor([&] {
        tip = WaitForTipWindow();
        return tip && tip != weaker;
    }));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TipStatus(L"network_speed_tip"), 1);
    ExpectBesideTheBall(tip, 364, 390);
    Shot(L"network_speed_tip");

    RECT window{};
    ::GetWindowRect(tip, &window);
    const bool left = window.left + 330 == BallRect().left;
    const size_t before = PanelCommands(m_suite.path()).size();
    EXPECT_TRUE(ClickUntilGone(tip, {window.left + (left ? 280 : 298), window.top + 85}));
    EXPECT_TRUE(rz::test::WaitFor([&] {
        const std::string commands = PanelCommands(m_suite.path());
        return commands.size() > before && commands.find("panel_func:Navigate /param:", before) != std::string::npos;
    })) << PanelCommands(m_suite.path()).substr(before);
    EXPECT_EQ(
        ::GetPrivateProfileIntW(L"common", L"velm_newnet_tab_source", 0, (m_suite.path() + L"ktrashud.dat").c_str()),
        3);
    // The pop centre heard the protect button close the tip (code 1), after the stronger tip's
    // arrival had closed the weaker one as another end (code 3).
    EXPECT_TRUE(rz::test::WaitFor([&] { return m_popCentre.Values(L"reason") == std::vector<int>{3, 1}; }));
}

TEST_F(SystemTips, TipsStillComeAfterTheBallIsSwitchedOffAndOn) {
    ASSERT_EQ(ShowTip(L"high_cpu_process_tip", {Int(L"softid", 1001), Text(L"softname", L"视频转换器")},
                      {Int(L"timeout", 30)}),
              0);
    const HWND first = WaitForTipWindow();
    ASSERT_NE(first, nullptr);
    // Switching the ball off closes the tip that is up and refuses new ones.
    rz::WriteBallShowSetting(0);
    EXPECT_TRUE(rz::test::WaitFor([&] { return !::IsWindowVisible(first) && !::IsWindowVisible(m_ball); }));
    EXPECT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"high_cpu_process_tip") == 3; }));
    EXPECT_EQ(
        ShowTip(L"network_speed_tip", {Int(L"NetworkMode", 1), Int(L"SoftID", 1001), Text(L"SoftName", L"星海对决")},
                {Int(L"timeout", 30)}),
        -4);
    rz::WriteBallShowSetting(1);
    ASSERT_TRUE(rz::test::WaitFor([&] { return ::IsWindowVisible(m_ball) != FALSE; }));
    ASSERT_EQ(
        ShowTip(L"network_speed_tip", {Int(L"NetworkMode", 1), Int(L"SoftID", 1001), Text(L"SoftName", L"星海对决")},
                {Int(L"timeout", 30)}),
        0);
    const HWND second = WaitForTipWindow();
    ASSERT_NE(second, nullptr);
    ExpectBesideTheBall(second, 364, 390);
}

TEST_F(SystemTips, TheHostStopsPromptlyWithATipUp) {
    ASSERT_EQ(ShowTip(L"seppdup_mem_tip", {Int(L"tiptype", 1), Text(L"memsize", L"157286400")}, {Int(L"timeout", 30)}),
              0);
    const HWND tip = WaitForTipWindow();
    ASSERT_NE(tip, nullptr);
    ExpectBesideTheBall(tip, 364, 390);
    ChildProcess stop(L"\"" + m_suite.path() + L"suitectl.exe\" stop");
    EXPECT_EQ(stop.WaitForExit(kHostEndMs), 0) << stop.Output();
    EXPECT_EQ(m_host->WaitForExit(kHostEndMs), 0) << m_host->Output();
    std::smatch stopped;
    const std::string output = m_host->Output();
    ASSERT_TRUE(std::regex_search(output, stopped, std::regex("module stopped in (\\d+) ms"))) << output;
    EXPECT_LE(std::stoi(stopped[1]), 300) << "the host's Stop with a tip up";
    m_host.reset();
    EXPECT_TRUE(NoFloatPanel());
}

// The records of the start-up trash tip written so far, oldest first.
std::vector<std::string> TrashRecords() {
    std::vector<std::string> lines;
    std::istringstream file(rz::test::ReadFileBytes(telvo::RecordFilePath()));
    for (std::string line; std::getline(file, line);)
        if (line.find("velm_clear_starup_poop:4697 ") != std::string::npos) lines.push_back(line);
    return lines;
}

std::string RecordValue(const std::string& line, const std::string& name) {
    const size_t at = line.find(" " + name + "=") != std::string::npos ? line.find(" " + name + "=") + 1
                                                                       : line.find("&" + name + "=") + 1;
    if (at == 0) return {};
    const size_t start = at + name.size() + 1;
    return line.substr(start, line.find_first_of("&\r\n", start) - start);
}

TEST_F(SystemTips, TheStartupTrashTipCleansByItsButtonTimesOutAndKeepsItsTextGroup) {
    const size_t recordsBefore = TrashRecords().size();
    ASSERT_EQ(ShowTip(L"startup_trash_warning_tip",
                      {Text(L"TrashSizeForUI", L"1.6GB"), Text(L"CmdFmtForClean", L"/src:%d /autoclean %s 100%%"),
                       Int(L"ScanTime", 12), Int(L"RubbishSize", 1600), Int(L"RunTime", 30)},
                      {Int(L"timeout", 30)}),
              0);
    const HWND tip = WaitForTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TipStatus(L"startup_trash_warning_tip"), 1);
    // The window shows first and is then placed beside the ball.
    const auto placedLeft = [&](bool& left) {
        RECT window{};
        ::GetWindowRect(tip, &window);
        left = window.left + 330 == BallRect().left;
        return left || window.left + 10 == BallRect().left;
    };
    bool left = false;
    ASSERT_TRUE(rz::test::WaitFor([&] { return placedLeft(left); }));
    ExpectBesideTheBall(tip, 364, 390);
    Shot(L"startup_trash_warning_tip");

    RECT window{};
    ::GetWindowRect(tip, &window);
    EXPECT_TRUE(ClickUntilGone(tip, {window.left + (left ? 280 : 298), window.top + 85}));
    const std::vector<std::string> cleaner = rz::test::WaitForRecordedLines(m_suite.path(), 1);
    ASSERT_EQ(cleaner.size(), 1u);
    EXPECT_NE(cleaner[0].find("ferrault.exe"), std::string::npos) << cleaner[0];
    EXPECT_NE(cleaner[0].find("/src:106 /autoclean %s 100%"), std::string::npos)
        << "only the number is put into the requester's format: " << cleaner[0];
    ASSERT_TRUE(rz::test::WaitFor([&] { return TrashRecords().size() == recordsBefore + 1; }));
    const std::string clicked = TrashRecords().back();
    EXPECT_EQ(RecordValue(clicked, "action"), "1") << clicked;
    EXPECT_EQ(RecordValue(clicked, "scantime"), "12") << clicked;
    EXPECT_EQ(RecordValue(clicked, "rubbishsize"), "1600") << clicked;
    EXPECT_EQ(RecordValue(clicked, "ver"), "15") << clicked;
    // The sample texts have two variants and fix none: the group is drawn once and kept.
    const std::wstring abTest = m_suite.path() + L"data\\kvelmabtest.ini";
    const int group = int(::GetPrivateProfileIntW(L"startup_trash_warning_tip", L"result", -1, abTest.c_str()));
    EXPECT_TRUE(group == 0 || group == 1) << group;
    EXPECT_EQ(RecordValue(clicked, "testtype"), std::to_string(group)) << clicked;

    // Later the request comes again, and the user lets it go by.
    ASSERT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"startup_trash_warning_tip") != 1; }));
    ASSERT_TRUE(WaitForNoTipWindow());
    // The same tip is refused for a few seconds after it was last let through; ask now and then.
    DWORD asked = ::GetTickCount();
    ASSERT_TRUE(rz::test::WaitFor([&] {
        if (::GetTickCount() - asked < 500) return false;
        asked = ::GetTickCount();
        return ShowTip(L"startup_trash_warning_tip", {Text(L"TrashSizeForUI", L"900MB")}, {Int(L"timeout", 1)}) == 0;
    }));
    ASSERT_NE(WaitForTipWindow(), nullptr);
    int moves = 0;
    EXPECT_TRUE(rz::test::WaitFor([&] {
        ::SetCursorPos(2 + (++moves % 2) * 6, 2);
        return NoTipWindow();
    }));
    ASSERT_TRUE(rz::test::WaitFor([&] { return TrashRecords().size() == recordsBefore + 2; }));
    const std::string timedOut = TrashRecords().back();
    EXPECT_EQ(RecordValue(timedOut, "action"), "5") << timedOut;
    EXPECT_EQ(RecordValue(timedOut, "testtype"), std::to_string(group)) << "the same group at every show";
}

TEST_F(SystemTips, TheStartupTrashTipOpensTheCleanersSettingsAndKeepsAwayOnRequest) {
    rz::test::RegistryScratch written;
    written.AdoptValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\Antivirus", L"KStartupTrashWarningTipTimestamp");
    const auto show = [&] {
        return ShowTip(L"startup_trash_warning_tip", {Text(L"TrashSizeForUI", L"700MB")}, {Int(L"timeout", 30)}) == 0;
    };
    // A point of the card's content, where the tip stands now: the content starts right of the
    // picture, or at the card's left when the tail points left.
    const auto contentPoint = [&](HWND tip, int x, int y) {
        RECT window{};
        ::GetWindowRect(tip, &window);
        return POINT{window.left + (window.left + 330 == BallRect().left ? 60 : 78) + x, window.top + y};
    };
    ASSERT_TRUE(show());
    HWND tip = WaitForTipWindow();
    ASSERT_NE(tip, nullptr);
    int polls = 0;
    EXPECT_TRUE(rz::test::WaitFor([&] {
        if (polls++ % 15 == 0) ClickAt(contentPoint(tip, 30, 87));
        return NoTipWindow();
    })) << "the settings link";
    const std::vector<std::string> cleaner = rz::test::WaitForRecordedLines(m_suite.path(), 1);
    ASSERT_EQ(cleaner.size(), 1u);
    EXPECT_NE(cleaner[0].find("/src:11 /set:setting,startup"), std::string::npos) << cleaner[0];

    DWORD asked = ::GetTickCount();
    ASSERT_TRUE(rz::test::WaitFor([&] {
        if (::GetTickCount() - asked < 500) return false;
        asked = ::GetTickCount();
        return show();
    }));
    tip = WaitForTipWindow();
    ASSERT_NE(tip, nullptr);
    // The settings button opens its menu; its one entry keeps the tip away for a while.
    polls = 0;
    EXPECT_TRUE(rz::test::WaitFor([&] {
        if (polls % 25 == 0) ClickAt(contentPoint(tip, 262 - 34, 34));
        if (polls % 25 == 12) ClickAt(contentPoint(tip, 262 - 60, 60));
        ++polls;
        return NoTipWindow();
    }));
    rz::KRegKey key;
    ASSERT_TRUE(key.OpenExisting(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\Antivirus", KEY_QUERY_VALUE));
    int64_t stamp = 0;
    DWORD size = sizeof(stamp);
    EXPECT_EQ(::RegQueryValueExW(key.Get(), L"KStartupTrashWarningTipTimestamp", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(&stamp), &size),
              ERROR_SUCCESS);
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_LE(stamp, now);
    EXPECT_GT(stamp, now - 60000) << "milliseconds since 1970, written just now";
}

}  // namespace

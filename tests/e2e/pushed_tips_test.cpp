// The pushed news as the pop channel brings it: a package below the suite's folder, a request of
// the tray host's tip manager as the pop-control library makes it, and a user's click. The suite's
// recommendation helper is the recording program, and the report library writes its records to a
// file of this prefix.
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "support/ball_on_screen.h"
#include "support/child_process.h"
#include "support/record_lines.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/shell_window.h"
#include "support/suite_copy.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace {

using rz::test::CountRecords;
using rz::test::EnsureShellWindow;

using rz::test::ChildProcess;

constexpr DWORD kHostStartMs = 60000;
constexpr DWORD kHostEndMs = 30000;
// Relative to the suite's folder: SetUp copies the fixture to this place, and AskForNews sends the
// same text as the request's svgpath.
constexpr wchar_t kPage[] = L"vesko\\sample\\main.svg";
// The expected place of the card is worked out from this size, so a change to the card's size has
// to be made here too.
constexpr int kCardWidth = 372;
constexpr int kCardHeight = 116;

using rz::test::BallRect;
using rz::test::ClickAt;
using rz::test::WorkArea;

class PushedNews : public ::testing::Test {
protected:
    // The registry value, the page and the recording program are all in place before the host
    // starts. StartHost comes last because its waits need a running shell.
    void SetUp() override {
        ASSERT_TRUE(e2e::CopySuiteWithout(rz::test::SuiteFolder(), m_suite.path(), {}));
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", m_suite.path()));
        ::SHCreateDirectoryExW(nullptr, (m_suite.path() + L"vesko\\sample").c_str(), nullptr);
        // The result of creating the folder is not checked by itself; without the folder this copy
        // fails. FALSE lets the copy replace a file that is already there.
        ASSERT_TRUE(::CopyFileW((rz::test::TestProgramFolder() + L"fixtures\\main.svg").c_str(),
                                (m_suite.path() + kPage).c_str(), FALSE));
        ASSERT_TRUE(rz::test::PlaceRecordingProgram(m_suite.path() + L"besklar.exe"));
        EnsureShellWindow();
        ASSERT_NE(::GetShellWindow(), nullptr);
        StartHost();
    }
    void TearDown() override { StopHost(); }

    void StartHost() {
        m_host = std::make_unique<ChildProcess>(L"\"" + m_suite.path() + L"ombrel.exe\"");
        ASSERT_TRUE(m_host->WaitForOutput("ombrel: module started", kHostStartMs)) << m_host->Output();
        m_hostId = ::GetProcessId(m_host->Handle());
        // With no tip up, the host's single visible window is taken to be the ball. TipWindow
        // later tells a tip apart only by comparing with this handle.
        ASSERT_TRUE(rz::test::WaitFor([&] { return e2e::VisibleWindowsOf(m_hostId).size() == 1; }));
        m_ball = e2e::VisibleWindowsOf(m_hostId).front();
        ASSERT_TRUE(rz::test::WaitFor([&] { return BallRect().right > 0; }));
    }
    // Does nothing without a host, so TearDown may follow a SetUp that failed early. The checks
    // are EXPECTs, so the reset is reached even when one fails.
    void StopHost() {
        if (!m_host) return;
        ChildProcess stop(L"\"" + m_suite.path() + L"suitectl.exe\" stop");
        EXPECT_EQ(stop.WaitForExit(kHostEndMs), 0) << stop.Output();
        EXPECT_EQ(m_host->WaitForExit(kHostEndMs), 0) << m_host->Output();
        m_host.reset();
    }

    // The request as the pop-control library hands it to the tip manager.
    int AskForNews(int groupId) {
        KPellixParams param;
        param.Bag()->SetString(L"svgpath", kPage);
        // The group's number doubles as the content's id, which lets the test find its own records
        // by that text.
        param.Bag()->SetString(L"contentid", std::to_wstring(groupId).c_str());
        param.Bag()->SetString(L"ruleid", L"77");
        param.Bag()->SetInt(L"groupid", groupId);
        KPellixParams config;
        config.Bag()->SetInt(L"tiptype", 41);
        config.Bag()->SetInt(L"timeout", -1);
        KPellixIpcCall call(L"KFloatTipMgr");
        call.SetString(L"tipname", L"push_msg_tip");
        call.SetString(L"param", param.Bag()->ToText());
        call.SetString(L"config", config.Bag()->ToText());
        return call.Call(L"ShowTip");
    }
    // A failed call and a reply without the value both give -1, so a wait for a certain status
    // simply polls on.
    int TipStatus() {
        KPellixIpcCall call(L"KFloatTipMgr");
        call.SetString(L"tipname", L"push_msg_tip");
        return call.Call(L"GetTipStatus") == 0 ? call.GetInt(L"tipstatus", -1) : -1;
    }
    HWND TipWindow() {
        for (HWND window : e2e::VisibleWindowsOf(m_hostId))
            if (window != m_ball) return window;
        return nullptr;
    }

    // Members are destroyed in reverse order: the host's object goes before the registry values
    // and the folder it runs from.
    rz::test::ScratchFolder m_suite;
    rz::test::RegistryScratch m_registry;
    std::unique_ptr<ChildProcess> m_host;
    DWORD m_hostId = 0;
    HWND m_ball = nullptr;
};

}  // namespace

TEST_F(PushedNews, PopsAboveTheBallOpensItsLinkOnceAndNeverPopsAgain) {
    // The pop history and the records outlive the test's prefix: a group and content of its own.
    const int group = static_cast<int>(::GetTickCount() % 1000000) + 1000;
    // A tick count of 7654321 gives group 655321 and the text "contentid=655321"; groups run from
    // 1000 to 1000999.
    const std::string content = "contentid=" + std::to_string(group);
    ASSERT_EQ(AskForNews(group), 0);
    HWND tip = nullptr;
    ASSERT_TRUE(rz::test::WaitFor([&] { return (tip = TipWindow()) != nullptr; }));

    // Once its page is ready the card stands above the ball, centred on it, inside the work area.
    const RECT ball = BallRect();
    const RECT area = WorkArea();
    // With a ball from 1800 to 1860 and a work area ending at 1920, centring gives 1830 - 186 =
    // 1644, which is held back to 1920 - 372 = 1548.
    const int x = std::clamp<int>((ball.left + ball.right) / 2 - kCardWidth / 2, area.left, area.right - kCardWidth);
    // A ball at top 100 in an area starting at 0 leaves no room for 116 above it, so the card is
    // expected at the ball's bottom edge.
    const int y = ball.top - kCardHeight >= area.top ? ball.top - kCardHeight : ball.bottom;
    RECT window{};
    EXPECT_TRUE(rz::test::WaitFor([&] {
        ::GetWindowRect(tip, &window);
        return window.left == x && window.top == y;
    })) << window.left
        << "," << window.top << " for the ball at " << ball.left << "," << ball.top;
    EXPECT_TRUE(rz::test::WaitFor([&] { return CountRecords({"vortane_show", content, "showed=1"}) == 1; }));

    // The news title.
    const POINT title{window.left + 156, window.top + 32};
    int polls = 0;
    // Clicks on the first poll and every fifteenth after it, as one click may come before the page
    // takes it.
    EXPECT_TRUE(rz::test::WaitFor([&] {
        if (polls++ % 15 == 0) ClickAt(title);
        return TipStatus() == 3;
    }));
    const auto lines = rz::test::WaitForRecordedLines(m_suite.path(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], rz::WideToUtf8(L"\"" + m_suite.path() +
                                       L"besklar.exe\" -openurl /from:zelkmorapaopao "
                                       L"/url:\"https://news.example.com/2026/12/29/cold-wave.html\""));
    EXPECT_TRUE(rz::test::WaitFor([&] { return CountRecords({"vortane_click", content, "clickpos=title"}) == 1; }));
    // Without the "showed" filter this counts the content's show records whatever their result.
    EXPECT_EQ(CountRecords({"vortane_show", content}), 1);

    // The same group again, and again after a restart: it shows nothing.
    for (int round = 0; round < 2; ++round) {
        // The second round asks a new host process, so the memory of the shown group must outlive
        // the first. StartHost also renews the process id and ball handle that TipWindow uses.
        if (round == 1) {
            StopHost();
            StartHost();
        }
        // The answer is left unchecked; what counts is that no window and no further record
        // follow.
        AskForNews(group);
        EXPECT_TRUE(rz::test::WaitFor([&] { return TipStatus() == 3; })) << round;
        EXPECT_EQ(TipWindow(), nullptr) << round;
    }
    EXPECT_EQ(CountRecords({"vortane_show", content}), 1);
    EXPECT_EQ(rz::test::WaitForRecordedLines(m_suite.path(), 1).size(), 1u);
}

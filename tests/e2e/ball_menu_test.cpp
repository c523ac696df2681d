// The ball's right-click menu in the host stand-in running the built module, driven by the
// system's own mouse input: a second right click on the ball while its menu is open puts up a
// fresh menu that stays open, whole and working.
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "support/child_process.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_copy.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace {

using rz::test::ChildProcess;

constexpr DWORD kHostStartMs = 60000;
constexpr DWORD kHostEndMs = 30000;
constexpr int kBallWidth = 300;
constexpr int kMenuWidth = 190;
constexpr int kMenuFrameTop = 7;
constexpr int kMenuRowHeight = 27;
// The first row's label inside the menu: below the frame's top edge, half a row down.
constexpr POINT kFirstRow{90, kMenuFrameTop + kMenuRowHeight / 2};

RECT RectOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

// The host's visible windows of that width.
std::vector<HWND> WindowsOfWidth(DWORD processId, int width) {
    std::vector<HWND> found;
    for (HWND window : e2e::VisibleWindowsOf(processId)) {
        const RECT r = RectOf(window);
        if (r.right - r.left == width) found.push_back(window);
    }
    return found;
}

// The one menu window of the host once exactly one shows, other than `old`; null otherwise.
HWND MenuOtherThan(DWORD processId, HWND old) {
    HWND menu = nullptr;
    (void)rz::test::WaitFor([&] {
        const std::vector<HWND> menus = WindowsOfWidth(processId, kMenuWidth);
        menu = menus.size() == 1 && menus[0] != old ? menus[0] : nullptr;
        return menu != nullptr;
    });
    return menu;
}

void RealMouse(POINT screen, DWORD down, DWORD up) {
    ::SetCursorPos(screen.x, screen.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = down;
    input[1].mi.dwFlags = up;
    ::SendInput(2, input, sizeof(INPUT));
}

int OutputInt(const std::string& output, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(name + "[^-0-9\\n]*(-?[0-9]+)"))) return -99999;
    return std::stoi(match[1]);
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::string RecordsSince(size_t from) {
    const std::string all = rz::test::ReadFileBytes(telvo::RecordFilePath());
    return all.substr(std::min(from, all.size()));
}

class BallMenuE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(e2e::CopySuiteWithout(rz::test::SuiteFolder(), copy.path(), {}));
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", copy.path()));
        // The ball starts at its default corner, near the bottom of the screen, where the menu
        // opens above the cursor and leaves the ball free for a second click.
        e2e::ForgetBallPlace(registry);
    }

    std::string Call(const std::wstring& arguments) {
        ChildProcess call(L"\"" + copy.path() + L"suitectl.exe\" call " + arguments);
        EXPECT_GE(call.WaitForExit(kHostEndMs), 0);
        return call.Output();
    }

    rz::test::ScratchFolder copy;
    rz::test::RegistryScratch registry;
};

TEST_F(BallMenuE2e, ASecondRightClickWhileTheMenuIsOpenGivesAFreshMenu) {
    ChildProcess host(L"\"" + copy.path() + L"ombrel.exe\"");
    ASSERT_TRUE(host.WaitForOutput("ombrel: module started", kHostStartMs)) << host.Output();
    const DWORD hostId = ::GetProcessId(host.Handle());
    HWND ball = nullptr;
    ASSERT_TRUE(rz::test::WaitFor([&] {
        const std::vector<HWND> balls = WindowsOfWidth(hostId, kBallWidth);
        ball = balls.empty() ? nullptr : balls[0];
        return ball != nullptr;
    })) << "the ball's window did not show";
    const RECT ballRect = RectOf(ball);
    const std::string margins = Call(L"KSmallGlidePad GetGlidePadMargin");
    const POINT at{(ballRect.left + OutputInt(margins, "left") + ballRect.right - OutputInt(margins, "right")) / 2,
                   (ballRect.top + OutputInt(margins, "top") + ballRect.bottom - OutputInt(margins, "bottom")) / 2};
    const size_t before = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();

    RealMouse(at, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    const HWND first = MenuOtherThan(hostId, nullptr);
    ASSERT_NE(first, nullptr) << "a right click opens the menu";
    const RECT firstRect = RectOf(first);
    ASSERT_EQ(::WindowFromPoint(at), ball) << "the menu leaves the ball free for the next click";

    RealMouse(at, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    const HWND fresh = MenuOtherThan(hostId, first);
    ASSERT_NE(fresh, nullptr) << "the second right click gives a fresh menu";
    EXPECT_FALSE(::IsWindow(first)) << "the old menu is gone";
    const RECT freshRect = RectOf(fresh);
    EXPECT_EQ(freshRect.bottom - freshRect.top, firstRect.bottom - firstRect.top) << "every row";
    EXPECT_EQ(freshRect.left, firstRect.left) << "at the same cursor";
    EXPECT_EQ(freshRect.top, firstRect.top);

    // The old menu's closing is recorded as one without a choice, once.
    EXPECT_TRUE(rz::test::WaitFor([&] {
        return Occurrences(RecordsSince(before), " velm_ball_rclick open=0&rclick=0&") == 1;
    })) << RecordsSince(before);

    // The fresh menu is still open and its rows work: the first row starts the writing aid.
    ASSERT_TRUE(::IsWindowVisible(fresh));
    RealMouse({freshRect.left + kFirstRow.x, freshRect.top + kFirstRow.y}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    const std::vector<std::string> lines = rz::test::WaitForRecordedLines(copy.path(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/Dremmit.exe  /from:15 /pid:35 /tarnfrom:2297"), std::string::npos) << lines[0];
    EXPECT_TRUE(rz::test::WaitFor([&] { return !::IsWindow(fresh); })) << "the row closes the menu";
    const std::string records = RecordsSince(before);
    EXPECT_EQ(Occurrences(records, " velm_ball_rclick open=1&rclick=47&"), 1) << records;
    EXPECT_EQ(Occurrences(records, " velm_ball_rclick "), 2) << "one record for each menu";

    ChildProcess stop(L"\"" + copy.path() + L"suitectl.exe\" stop");
    EXPECT_EQ(stop.WaitForExit(kHostEndMs), 0) << stop.Output();
    EXPECT_EQ(host.WaitForExit(kHostEndMs), 0);
}

}  // namespace

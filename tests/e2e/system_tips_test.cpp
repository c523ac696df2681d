// The system tips as the suite's other processes ask for them: this test process asks the tray
// host's tip manager, serves the speed-up component the tips report to, and clicks the tips as a
// user would.
//
// With KGP_TIP_SHOTS naming a folder, each tip that is up writes NAME.ready there and waits for
// NAME.png, so that a script can take the screen as it stands.
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "suite/ombrel.h"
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
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using rz::test::ChildProcess;
using namespace std::chrono_literals;

constexpr DWORD kHostStartMs = 60000;
constexpr DWORD kHostEndMs = 30000;

// What a suite component served in this process heard: one bag of integers per call.
class HeardCalls {
public:
    void Add(pellix::IParamBag* in, std::initializer_list<const wchar_t*> names) {
        std::vector<std::pair<std::wstring, int>> call;
        for (const wchar_t* name : names) call.emplace_back(name, in ? in->GetInt(name, -1) : -1);
        std::lock_guard lock(m_lock);
        m_calls.push_back(std::move(call));
    }
    // The value `name` of every call so far.
    std::vector<int> Values(const wchar_t* name) {
        std::lock_guard lock(m_lock);
        std::vector<int> values;
        for (const auto& call : m_calls)
            for (const auto& [key, value] : call)
                if (key == name) values.push_back(value);
        return values;
    }

private:
    std::mutex m_lock;
    std::vector<std::vector<std::pair<std::wstring, int>>> m_calls;
};

// The speed-up component that the high-CPU tip tells what the user chose.
class SpeedUpComponent {
public:
    SpeedUpComponent() {
        pellix::IServer* server = GetIpcInterface();
        if (!server) return;
        server->RegisterMethod(L"KSpeedUpFloatBgt", L"NotifyDealHighCpuProcess",
                               PellixExecWrap<SpeedUpComponent>::Create(this, &SpeedUpComponent::Deal));
        m_serving = server->StartServing(L"KSpeedUpFloatBgt") == 0;
    }
    ~SpeedUpComponent() {
        if (pellix::IServer* server = GetIpcInterface()) server->RemoveObject(L"KSpeedUpFloatBgt");
    }
    [[nodiscard]] bool Serving() const { return m_serving; }
    HeardCalls deals;

private:
    int32_t Deal(pellix::IParamBag* in, pellix::IParamBag*) {
        deals.Add(in, {L"soft", L"opt"});
        return 0;
    }
    bool m_serving = false;
};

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

RECT BallRect() {
    KPellixIpcCall call(L"KSmallGlidePad");
    if (call.Call(L"GetSmallGlidePadRealRect") != 0) return {};
    return {call.GetInt(L"left"), call.GetInt(L"top"), call.GetInt(L"right"), call.GetInt(L"bottom")};
}

RECT WorkArea() {
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// A left click at a point of the screen, as the user makes it.
void ClickAt(POINT point) {
    ::SetCursorPos(point.x, point.y);
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

class SystemTips : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_speedUp.Serving());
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
    }

    int ShowTip(const wchar_t* name, std::initializer_list<Value> param, std::initializer_list<Value> config) {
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
    // Clicks at `point` now and then until the tip has gone.
    bool ClickUntilGone(POINT point) {
        int polls = 0;
        return rz::test::WaitFor([&] {
            if (polls++ % 15 == 0) ClickAt(point);
            return NoTipWindow();
        });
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

    SpeedUpComponent m_speedUp;
    rz::test::ScratchFolder m_suite;
    rz::test::RegistryScratch m_registry;
    std::unique_ptr<ChildProcess> m_host;
    DWORD m_hostId = 0;
    HWND m_ball = nullptr;
};

// The page's round picture covers the ball, and the drawn card stays inside the work area.
void ExpectBesideTheBall(HWND tip, int drawnWidthRight, int drawnWidthLeft) {
    RECT window{};
    ASSERT_TRUE(::GetWindowRect(tip, &window));
    const RECT ball = BallRect();
    const RECT area = WorkArea();
    const bool left = window.left + 330 == ball.left;
    EXPECT_TRUE(left || window.left + 10 == ball.left) << window.left << " against the ball at " << ball.left;
    EXPECT_EQ(window.top + 30, ball.top);
    EXPECT_GE(window.left, area.left);
    EXPECT_GE(window.top, area.top);
    EXPECT_LE(window.left + (left ? drawnWidthLeft : drawnWidthRight), area.right);
    EXPECT_LE(window.bottom, area.bottom);
}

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
    EXPECT_TRUE(ClickUntilGone({window.left + (left ? 280 : 298), window.top + 85}));
    EXPECT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"high_cpu_process_tip") == 3; }));
    EXPECT_EQ(m_speedUp.deals.Values(L"opt"), std::vector<int>{1}) << "the button deals with it and never declines";
    EXPECT_EQ(m_speedUp.deals.Values(L"soft"), std::vector<int>{1001});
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
    EXPECT_TRUE(rz::test::WaitFor([&] { return m_speedUp.deals.Values(L"opt") == std::vector<int>{2}; }));
}

TEST_F(SystemTips, AHighCpuRequestWithoutAProgramShowsNothingAndDeclines) {
    ASSERT_EQ(ShowTip(L"high_cpu_process_tip", {Int(L"softid", 0), Text(L"softname", L"x")}, {Int(L"timeout", 30)}), 0);
    EXPECT_TRUE(rz::test::WaitFor([&] { return m_speedUp.deals.Values(L"opt") == std::vector<int>{2}; }));
    EXPECT_TRUE(rz::test::WaitFor([&] { return TipStatus(L"high_cpu_process_tip") == 3; }));
    EXPECT_TRUE(WaitForNoTipWindow());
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
    ExpectBesideTheBall(tip, 364, 390);
    Shot(L"startup_trash_warning_tip");

    RECT window{};
    ::GetWindowRect(tip, &window);
    const bool left = window.left + 330 == BallRect().left;
    EXPECT_TRUE(ClickUntilGone({window.left + (left ? 280 : 298), window.top + 85}));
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

}  // namespace

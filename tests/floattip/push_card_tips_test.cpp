#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pop/common_pop_history.h"
#include "common/pop/k_vt_report_queue.h"
#include "common/pop/news_settings.h"
#include "common/pop/push_group_pop_control.h"
#include "common/pop/push_msg_history.h"
#include "common/settings_store.h"
#include "floattip/tips/k_push_rcmd_tip.h"
#include "floattip/tips/k_push_tip.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/page_shot.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr wchar_t kPackage[] = L"vesko\\sample\\";
constexpr wchar_t kNewsUrl[] = L"https://news.example.com/2026/12/29/cold-wave.html";

std::wstring SuiteRoot() { return rz::test::TestProgramFolder() + L"push_suite\\"; }

// The pop channel's reports as the tips queue them, written at once.
struct RecordedReports {
    std::vector<VtReportItem> shows;
    std::vector<VtReportItem> clicks;
    KVtReportQueue queue{[this](const VtReportItem& item, VtReportMode mode, bool) {
                             if (mode == VtReportMode::Write) shows.push_back(item);
                             return 0;
                         },
                         [this](const VtReportItem& item, VtReportMode mode, bool) {
                             if (mode == VtReportMode::Write) clicks.push_back(item);
                             return 0;
                         }};
};

pellix::IParamBag* PushParam(const std::wstring& svgpath, int groupId) {
    pellix::IParamBag* bag = CreatePellixParamBag();
    bag->SetString(L"svgpath", svgpath.c_str());
    bag->SetString(L"contentid", L"5001");
    bag->SetString(L"ruleid", L"77");
    bag->SetString(L"rcmdname", L"speedup");
    bag->SetInt(L"groupid", groupId);
    return bag;
}

std::vector<int> HistoryIds(const wchar_t* name) {
    CommonPopHistory history;
    if (!history.Open(name)) return {-1};
    return history.Ids();
}

// Ends a tip as the manager does, also when a test stops early.
struct TipEnd {
    void operator()(IKFloatTip* tip) const { tip->Destroy(); }
};
template <typename Tip>
using TipHolder = std::unique_ptr<Tip, TipEnd>;

// Starting programs as the desktop user goes through the shell window, which the virtual
// desktop lacks.
void EnsureShellWindow() {
    if (::GetShellWindow()) return;
    static HWND window = ::CreateWindowExW(0, L"STATIC", L"shell", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                           ::GetModuleHandleW(nullptr), nullptr);
    using SetShellWindowFn = BOOL(WINAPI*)(HWND);
    const auto setShellWindow = reinterpret_cast<SetShellWindowFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetShellWindow")));
    ASSERT_NE(setShellWindow, nullptr);
    ASSERT_TRUE(setShellWindow(window));
}

// The lines of the report library's record file that hold every one of `parts`.
int CountRecords(std::initializer_list<std::string> parts) {
    wchar_t local[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local))) return -1;
    std::istringstream lines(rz::test::ReadFileBytes(std::wstring(local) + L"\\telvo\\records.txt"));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const std::string& part) { return line.find(part) != line.npos; }))
            ++count;
    return count;
}

// For the gallery: the card as it stands.
void Shot(rz::KXrWin& tip, const wchar_t* name) {
    if (!rz::test::PageShotsWanted()) return;
    rz::test::PumpUntil([] { return true; });
    rz::test::SavePageShot(tip.GetPage(), 400, 120, name);
}

// A press and release at a point of the page, as the mouse gives them.
void Click(HWND window, int x, int y) {
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The pushed pages lie in a package below the suite's folder, where the engine reads them; the
// recommendation helper that opens addresses there is the recording program.
class PushCardTips : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
        s_registry = std::make_unique<rz::test::RegistryScratch>();
        ASSERT_TRUE(s_registry->SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", SuiteRoot()));
        ::SHCreateDirectoryExW(nullptr, (SuiteRoot() + kPackage).c_str(), nullptr);
        ASSERT_TRUE(rz::test::WriteFileBytes(SuiteRoot() + kPackage + L"damaged.svg", "<svg><g></svg"));
        for (const wchar_t* page : {L"main.svg", L"202.svg"})
            ASSERT_TRUE(::CopyFileW((rz::test::TestProgramFolder() + L"fixtures\\" + page).c_str(),
                                    (SuiteRoot() + kPackage + page).c_str(), FALSE));
        ASSERT_TRUE(rz::test::PlaceRecordingProgram(SuiteRoot() + L"besklar.exe"));
        EnsureShellWindow();
        ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    }
    static void TearDownTestSuite() { s_registry.reset(); }

    // Creates the tip as the manager does and waits for its page.
    template <typename Tip>
    TipHolder<Tip> Open(const std::wstring& svgpath, int groupId) {
        TipHolder<Tip> tip(new Tip);
        tip->SetParam(PushParam(svgpath, groupId));
        tip->SetReportQueue(&m_reports.queue);
        return tip;
    }

    static inline std::unique_ptr<rz::test::RegistryScratch> s_registry;
    RecordedReports m_reports;
};

}  // namespace

TEST_F(PushCardTips, ANewsPushShowsAboveTheBallReportsOnceAndOpensItsNews) {
    const int group = static_cast<int>(::GetTickCount() % 100000) + 1000;
    auto tip = Open<KPushTip>(std::wstring(kPackage) + L"main.svg", group);
    ASSERT_EQ(tip->Create(nullptr), 0);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
    EXPECT_EQ(rz::CallScriptReadInt(tip->GetVM(), L"CppGetAppVersion"), 2) << "the card-page protocol";
    EXPECT_EQ(tip->Show(0, 0, 1), 0);
    EXPECT_TRUE(tip->IsShown());
    ASSERT_TRUE(rz::test::PumpUntil([&] { return !m_reports.shows.empty(); }));
    ASSERT_EQ(m_reports.shows.size(), 1u);
    EXPECT_EQ(m_reports.shows[0].sence, L"2");
    EXPECT_EQ(m_reports.shows[0].contentid, L"5001");
    EXPECT_EQ(m_reports.shows[0].ruleid, L"77");
    const std::vector<int> history = HistoryIds(L"KPushTip");
    EXPECT_EQ(std::count(history.begin(), history.end(), group), 1) << "the group is remembered once";
    Shot(*tip, L"push_news");

    // The title, wherever the tail points.
    Click(tip->GetHwnd(), 156, 32);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    ASSERT_EQ(m_reports.clicks.size(), 1u);
    EXPECT_EQ(m_reports.clicks[0].clickpos, L"title");
    EXPECT_EQ(m_reports.clicks[0].clicked, 1);
    const auto lines = rz::test::WaitForRecordedLines(SuiteRoot(), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(
        lines.back().find("-openurl /from:zelkmorapaopao /url:\"https://news.example.com/2026/12/29/cold-wave.html\""),
        std::string::npos)
        << lines.back();

    Click(tip->GetHwnd(), 156, 32);
    rz::test::PumpUntil([] { return true; });
    EXPECT_EQ(m_reports.shows.size(), 1u);
    EXPECT_EQ(m_reports.clicks.size(), 1u);
}

TEST_F(PushCardTips, FollowsTheBallWhenTheManagerSaysItMoved) {
    auto tip =
        Open<KPushTip>(std::wstring(kPackage) + L"main.svg", static_cast<int>(::GetTickCount() % 100000) + 900000);
    ASSERT_EQ(tip->Create(nullptr), 0);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
    RECT placed{};
    ::GetWindowRect(tip->GetHwnd(), &placed);
    ::SetWindowPos(tip->GetHwnd(), nullptr, placed.left + 300, placed.top + 200, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The event arrives on the messaging library's thread; the tip's own thread places it again.
    KPellixIpcCall event(nullptr);
    event.SetString(L"tipname", L"push_msg_tip");
    event.Fire(L"PosChange");
    EXPECT_TRUE(rz::test::PumpUntil([&] {
        RECT now{};
        ::GetWindowRect(tip->GetHwnd(), &now);
        return now.left == placed.left && now.top == placed.top;
    }));
}

TEST_F(PushCardTips, APushThatMayNotShowMakesNoWindowAndLeavesTheHistory) {
    const int shown = static_cast<int>(::GetTickCount() % 100000) + 200000;
    {
        CommonPopHistory history;
        ASSERT_TRUE(history.Open(L"KPushTip"));
        history.Add(shown);
    }
    const std::wstring page = std::wstring(kPackage) + L"main.svg";
    const struct {
        const char* what;
        std::wstring svgpath;
        int group;
        bool avoid;
    } cases[] = {
        {"a page above the suite", L"..\\" + page, 11, false},
        {"an absolute page", SuiteRoot() + page, 12, false},
        {"a missing page", std::wstring(kPackage) + L"missing.svg", 13, false},
        {"a group shown before", page, shown, false},
        {"another push up", page, 14, true},
    };
    for (const auto& c : cases) {
        rz::KEvent avoid;
        if (c.avoid) {
            ASSERT_TRUE(avoid.Create(kPushAvoidEvent, false));
        }
        const std::vector<int> before = HistoryIds(L"KPushTip");
        auto tip = Open<KPushTip>(c.svgpath, c.group);
        EXPECT_LT(tip->Create(nullptr), 0) << c.what;
        EXPECT_EQ(tip->GetState(), kTipClosed) << c.what;
        EXPECT_EQ(tip->GetHwnd(), nullptr) << c.what;
        EXPECT_EQ(HistoryIds(L"KPushTip"), before) << c.what;
    }
}

TEST_F(PushCardTips, APushTheUserTurnedOffCountsAsShownInBothHistoriesWithoutAWindow) {
    rz::test::RegistryScratch registry;
    registry.CreateKey(HKEY_CURRENT_USER, news::kNewsKey);
    ASSERT_TRUE(registry.SetDword(HKEY_CURRENT_USER, news::kNewsKey, L"noshownewsbykvt", 1));
    const int group = static_cast<int>(::GetTickCount() % 100000) + 1000000;
    auto tip = Open<KPushTip>(std::wstring(kPackage) + L"main.svg", group);
    EXPECT_LT(tip->Create(nullptr), 0);
    EXPECT_EQ(tip->GetHwnd(), nullptr);
    const std::vector<int> history = HistoryIds(L"KPushTip");
    EXPECT_EQ(std::count(history.begin(), history.end(), group), 1);
    EXPECT_TRUE(PushMsgHistory::Instance().IsPopped(group));
}

TEST_F(PushCardTips, ADamagedPageEndsTheTipUnseenAndLeavesTheHistory) {
    const int group = static_cast<int>(::GetTickCount() % 100000) + 700000;
    auto tip = Open<KPushTip>(std::wstring(kPackage) + L"damaged.svg", group);
    ASSERT_EQ(tip->Create(nullptr), 0);
    EXPECT_EQ(tip->Show(0, 0, 1), 0);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    EXPECT_FALSE(::IsWindowVisible(tip->GetHwnd()));
    const std::vector<int> history = HistoryIds(L"KPushTip");
    EXPECT_EQ(std::count(history.begin(), history.end(), group), 0);
    EXPECT_TRUE(m_reports.shows.empty());
    // Nothing keeps other pushes away.
    auto next = Open<KPushRcmdTip>(std::wstring(kPackage) + L"202.svg", group + 1);
    EXPECT_EQ(next->Create(nullptr), 0);
}

TEST_F(PushCardTips, ARecommendationRecordsItsSceneAndYieldsToANewsPush) {
    const int group = static_cast<int>(::GetTickCount() % 100000) + 300000;
    const std::wstring page = std::wstring(kPackage) + L"202.svg";
    {
        rz::KEvent avoid;
        ASSERT_TRUE(avoid.Create(kPushAvoidEvent, false));
        auto refused = Open<KPushRcmdTip>(page, group);
        EXPECT_LT(refused->Create(nullptr), 0);
        EXPECT_EQ(refused->GetState(), kTipClosed);
    }
    auto tip = Open<KPushRcmdTip>(page, group);
    ASSERT_EQ(tip->Create(nullptr), 0);
    EXPECT_EQ(tip->RecommendationName(), L"speedup");
    EXPECT_EQ(tip->GroupIdText(), std::to_wstring(group));
    tip->WriteClickReport(5);
    EXPECT_EQ(CountRecords({"velm_ball_push", "name=speedup", "click=5", "groupid=" + std::to_string(group)}), 1);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
    EXPECT_EQ(rz::CallScriptReadInt(tip->GetVM(), L"CppGetAppVersion"), 2) << "the card-page protocol";
    EXPECT_EQ(tip->Show(0, 0, 1), 0);
    Shot(*tip, L"push_rcmd");
    EXPECT_TRUE(PushGroupPopControl::Get(202).IsPopped(group));
    const std::vector<int> history = HistoryIds(L"NewFuncZelkMoraRcmdTip");
    EXPECT_EQ(std::count(history.begin(), history.end(), group), 1);
    {
        // Up, it keeps the news push away.
        auto news = Open<KPushTip>(std::wstring(kPackage) + L"main.svg", group + 1);
        EXPECT_LT(news->Create(nullptr), 0);
    }
    // The main button, at the card's bottom right.
    Click(tip->GetHwnd(), 6 + 300, 14 + 70);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
}

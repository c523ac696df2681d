// A speed-up from a click on the ball, end to end: the ball's own page plays the animation, the
// float panel program runs the suite's speed-up module and hands back what it freed, the result
// strip shows that figure beside the ball, and the ball can be dragged again.
#include "common/glidepad_settings.h"
#include "common/module_path.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "suite/lunvara.h"
#include "support/loopback_http.h"
#include "support/page_pump.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

using namespace rz;
using rz::test::PumpUntil;

namespace {

constexpr POINT kBallCentre{170, 80};  // the drawn disc lies at (140, 50) to (200, 110)
constexpr char kSpeedResultTable[] = "velm_speedresult:4630";

void Button(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

void MoveCursor(POINT at) {
    ::SetCursorPos(at.x, at.y);
    Button(MOUSEEVENTF_MOVE);
}

RECT RectOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

// The values of the last speed-up result record written since `from` bytes into the record file.
std::string LastSpeedResult(size_t from) {
    const std::string all = test::ReadFileBytes(telvo::RecordFilePath());
    const size_t at = all.rfind(kSpeedResultTable);
    if (at == std::string::npos || at < from) return {};
    return all.substr(at, all.find('\n', at) - at);
}

class BallSpeedUp : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        // The speed-up's records reach the report library's file.
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        KXrEngineApi::Instance().XrInitThread();
    }
    void TearDown() override {
        Button(MOUSEEVENTF_LEFTUP);
        MoveCursor({0, 0});
        WriteOperationInt(ball_setting::kPositionX, 0);
        WriteOperationInt(ball_setting::kPositionY, 0);
    }
    // A ball whose float panel is the suite's own program, which runs the suite's speed-up module.
    std::unique_ptr<KSmallGlidePad> MakeBall() {
        EXPECT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", test::SuiteFolder()));
        auto ball = std::make_unique<KSmallGlidePad>(nullptr, nullptr);
        m_registry.Remove(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath");
        return ball;
    }
    static void Close(KSmallGlidePad& ball) {
        ball.ShowWindow(FALSE);
        ball.Uninit();
        ball.Destroy();
        ball.StopHardwareSampler();
    }

    test::RegistryScratch m_registry;
};

}  // namespace

TEST_F(BallSpeedUp, AClickPlaysTheAnimationFreesMemoryThroughThePanelShowsTheStripAndTheBallDragsAgain) {
    WriteOperationInt(ball_setting::kPositionX, 300);
    WriteOperationInt(ball_setting::kPositionY, 300);
    const auto owned = MakeBall();
    KSmallGlidePad& ball = *owned;
    ASSERT_EQ(ball.CreateBallWindow(), 0);
    ball.ShowWindow(TRUE);
    ASSERT_TRUE(PumpUntil([&] { return ball.IsPageReady(); }));
    const size_t recordsBefore = test::ReadFileBytes(telvo::RecordFilePath()).size();

    const RECT start = RectOf(ball.GetHwnd());
    const POINT centre{start.left + kBallCentre.x, start.top + kBallCentre.y};
    MoveCursor(centre);
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return CallScriptReadInt(ball.GetVM(), L"SqIsSpeedUp") == 1; }))
        << "the page plays its speed-up";
    EXPECT_TRUE(ball.IsOptimizing());
    MoveCursor({0, 0});

    // The panel's answer and the end of the animation, in either order; then the strip.
    KSpeedUpResultTip& strip = ball.ResultTip();
    ASSERT_TRUE(PumpUntil([&] { return strip.GetHwnd() && ::IsWindowVisible(strip.GetHwnd()); }, 60000))
        << "the result strip shows";
    EXPECT_FALSE(ball.IsOptimizing());
    std::string record;
    ASSERT_TRUE(PumpUntil([&] { return !(record = LastSpeedResult(recordsBefore)).empty(); }));
    std::smatch size;
    ASSERT_TRUE(std::regex_search(record, size, std::regex("getresult=1&size=(\\d+)&"))) << record;
    EXPECT_EQ(strip.Info().freedMegabytes, std::stoi(size[1])) << "the strip shows what the panel measured";
    EXPECT_EQ(strip.Info().displayMilliseconds, 3000);
    EXPECT_FALSE(strip.Info().text.empty());
    const RECT stripRect = RectOf(strip.GetHwnd());
    const RECT content = ball.GetContentRect();
    EXPECT_EQ(stripRect.left, content.right - 15) << "beside the drawn ball";

    // The ball drags again, and the drag takes the strip away.
    MoveCursor(centre);
    Button(MOUSEEVENTF_LEFTDOWN);
    MoveCursor({centre.x + 30, centre.y + 20});
    MoveCursor({centre.x + 60, centre.y + 40});
    ASSERT_TRUE(PumpUntil([&] { return RectOf(ball.GetHwnd()).left != start.left; })) << "dragged";
    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(strip.GetHwnd()); }));
    MoveCursor({0, 0});
    Close(ball);
}

TEST_F(BallSpeedUp, ATextPackServedOnLoopbackReplacesTheBuiltInTexts) {
    test::LoopbackHttp server;
    ASSERT_TRUE(test::FindLoopbackHttp(server));
    // The ball's folder is the test program's: its services name the server, for this test only.
    const std::wstring data = GetModuleDir(nullptr) + L"data\\";
    ::CreateDirectoryW(data.c_str(), nullptr);
    struct Cleanup {
        std::wstring data;
        ~Cleanup() {
            for (const wchar_t* name : {L"services.ini", L"optresulttxt2.zip", L"optresulttxt2.xml"})
                ::DeleteFileW((data + name).c_str());
        }
    } cleanup{data};
    ASSERT_TRUE(test::WriteFileBytes(
        data + L"services.ini",
        WideToUtf8(Format(L"[result_text]\r\nbase_url=http://127.0.0.1:%d/textpack/\r\n", server.httpPort))));

    const auto owned = MakeBall();
    KSmallGlidePad& ball = *owned;
    ASSERT_EQ(ball.CreateBallWindow(), 0);
    ball.ShowWindow(TRUE);
    ASSERT_TRUE(PumpUntil([&] { return ball.IsPageReady(); }));
    ASSERT_NE(ball.ResultText(), nullptr);
    const auto names = [&] {
        std::wstring all;
        for (const auto& page : ball.ResultText()->pages()) all += page.name + L" ";
        return all;
    };
    EXPECT_EQ(names(), L"deepopttxt normaltxt ") << "the built-in texts while there is no file";

    ball.OnOptResultDownloadTimer();
    ASSERT_TRUE(PumpUntil([&] { return names() == L"loopbackpage "; }, 30000)) << names();

    // A quiet machine takes its text from the rotation, which now holds the served page only.
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof(memory);
    ASSERT_TRUE(::GlobalMemoryStatusEx(&memory));
    ball.ShowSpeedUpResultText();
    KSpeedUpResultTip& strip = ball.ResultTip();
    ASSERT_TRUE(::IsWindowVisible(strip.GetHwnd()));
    if (memory.dwMemoryLoad < 70) {
        EXPECT_EQ(strip.PageName(), L"loopbackpage");
        EXPECT_EQ(strip.Info().text, L"Served text XXX");
    }
    Close(ball);
}

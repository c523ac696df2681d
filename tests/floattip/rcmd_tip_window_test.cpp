// The recommendation tips as the tip manager drives them, in real windows with their own pages,
// beside a stand-in ball window: where they show, what their buttons start and write, and how
// their show rules answer on this machine.
#include "common/gdiplus.h"
#include "common/handle.h"
#include "common/image_encoder.h"
#include "common/pop/pop_cfg.h"
#include "common/settings_store.h"
#include "common/telvo/k_report_task.h"
#include "common/text.h"
#include "floattip/tips/assist_rcmd_show_rule.h"
#include "floattip/tips/k_auto_speed_tip.h"
#include "floattip/tips/k_velm_girl_rcmd_tip.h"
#include "floattip/tips/k_virtual_assist_rcmd_tip.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_click.h"
#include "support/page_pump.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/report_records.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>

using rz::test::PumpUntil;

namespace {

using rz::test::Click;

constexpr RECT kBall{600, 500, 680, 580};
constexpr int64_t kDay = 86400;

// The tips with their own rule answered yes, so that the window and the page are what is tested.
template <typename Tip>
class Allowed final : public Tip {
protected:
    bool IsTipCanShow() override { return true; }
};

using rz::test::RecordsSince;

// The page's frame as the window shows it, as premultiplied ARGB rows.
std::vector<uint32_t> Frame(rz::KXrWin& win, int width, int height) {
    rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    rz::UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!target) return {};
    const HGDIOBJ old = ::SelectObject(dc.get(), target.get());
    const RECT client{0, 0, width, height};
    rz::KXrEngineApi::Instance().XrCopyMemoryDC(win.GetPage(), dc.get(), &client);
    ::SelectObject(dc.get(), old);
    const auto* px = static_cast<const uint32_t*>(bits);
    return {px, px + size_t(width) * height};
}

// With KGP_BALL_SHOTS naming a folder, the frame over a desktop colour goes there as NAME.png,
// doubled in size so that its edges can be judged.
void Shot(const std::vector<uint32_t>& frame, int width, int height, const wchar_t* name) {
    const wchar_t* folder = _wgetenv(L"KGP_BALL_SHOTS");
    if (!folder || frame.empty()) return;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return;
    {
        Gdiplus::Bitmap out(width * 2, height * 2, PixelFormat32bppARGB);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t p = frame[size_t(y) * width + x];
                const unsigned a = p >> 24;
                const unsigned back = ((x / 10) + (y / 10)) % 2 ? 0x5A7088 : 0x6C8299;
                uint32_t c = 0xFF000000u;
                for (int s : {0, 8, 16})
                    c |= std::min(255u, ((p >> s) & 0xFF) + ((back >> s) & 0xFF) * (255 - a) / 255) << s;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) out.SetPixel(x * 2 + dx, y * 2 + dy, Gdiplus::Color(c));
            }
        CLSID png{};
        if (rz::FindPngEncoder(png)) out.Save((std::wstring(folder) + L"\\" + name + L".png").c_str(), &png, nullptr);
    }
    Gdiplus::GdiplusShutdown(token);
}

class RcmdTipWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
        ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    }
    void SetUp() override {
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", suite.path()));
        for (const AssistRcmdConfig* config : {&KVelmGirlRcmdTip::kConfig, &KVirtualAssistRcmdTip::kConfig})
            for (const wchar_t* value : {config->timesValue, config->timestampValue, config->resetValue})
                registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, value);
        ASSERT_TRUE(rz::test::PlaceRecordingProgram(suite / L"drennick.exe"));
        ball = rz::UniqueWindow(::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, kBall.left,
                                                  kBall.top, kBall.right - kBall.left, kBall.bottom - kBall.top,
                                                  nullptr, nullptr, nullptr, nullptr));
        ASSERT_TRUE(ball.valid());
        before = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();
    }

    // Creates and shows the tip as the manager does, and waits until its card is up.
    template <typename Tip>
    Tip* Open() {
        auto* tip = new Tip;
        EXPECT_EQ(tip->Create(ball.get()), 0);
        tip->Show(0, 0, 1);
        EXPECT_TRUE(PumpUntil([&] { return tip->IsShown(); })) << "the page became ready";
        return tip;
    }
    rz::test::ScratchFolder suite;
    rz::test::RegistryScratch registry;
    rz::UniqueWindow ball;
    size_t before = 0;
};

TEST_F(RcmdTipWindow, EachTipShowsAboveTheBallAndItsButtonStartsTheAssistant) {
    const struct {
        const wchar_t* name;
        std::function<KRcmdTipBase*()> open;
        const char* parameters;
        const char* shownRecord;
    } cases[] = {
        {L"velm_girl_tip", [this] { return Open<Allowed<KVelmGirlRcmdTip>>(); },
         " /open_assist/assist_param:-preload -apply_role=70001 -apply_theme=2", "poptype=65&action=0&ver=5"},
        {L"virtual_assist_tip", [this] { return Open<Allowed<KVirtualAssistRcmdTip>>(); },
         " /open_assist/assist_param:-from=glidepadrcmdtip -main_show=1 -role_show=1", "poptype=64&action=0&ver=3"},
    };
    size_t started = 0;
    for (const auto& c : cases) {
        const std::string what = rz::WideToUtf8(c.name);
        KRcmdTipBase* tip = c.open();
        ASSERT_NE(tip, nullptr);
        const HWND window = tip->GetHwnd();
        RECT rect{};
        ::GetWindowRect(window, &rect);
        EXPECT_TRUE(::IsWindowVisible(window)) << what;
        EXPECT_EQ(rect.bottom, kBall.top) << what << ": the card stands on the ball";
        EXPECT_EQ((rect.left + rect.right) / 2, (kBall.left + kBall.right) / 2) << what << ": centred";
        EXPECT_EQ(rect.right - rect.left, 280) << what;
        EXPECT_EQ(rect.bottom - rect.top, 168) << what;
        EXPECT_TRUE(PumpUntil([&] { return Frame(*tip, 280, 168)[size_t(80) * 280 + 140] >> 24 == 0xFF; }))
            << what << ": the card faded in";
        Shot(Frame(*tip, 280, 168), 280, 168, c.name);

        Click(window, 160, 122);
        const auto lines = rz::test::WaitForRecordedLines(suite.path(), ++started);
        ASSERT_EQ(lines.size(), started) << what;
        EXPECT_EQ(lines.back(), "\"" + rz::WideToUtf8(suite / L"drennick.exe") + "\"" + c.parameters) << what;
        EXPECT_EQ(tip->GetState(), kTipClosed) << what << ": the start button ends the tip";
        EXPECT_FALSE(::IsWindowVisible(window)) << what;
        const std::string records = RecordsSince(before);
        EXPECT_NE(records.find(c.shownRecord), std::string::npos) << what << records;
        static_cast<IKFloatTip*>(tip)->Destroy();
    }
}

TEST_F(RcmdTipWindow, TheAutomaticSpeedUpOpensTheMainProgramAndRemembersItsShow) {
    registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"operation_glidepad_show_autospeedtips");
    auto* tip = Open<Allowed<KAutoSpeedTip>>();
    const HWND window = tip->GetHwnd();
    RECT rect{};
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.bottom, kBall.top);
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_TRUE(PumpUntil([&] { return Frame(*tip, 400, 120)[size_t(50) * 400 + 200] >> 24 == 0xFF; }));
    Shot(Frame(*tip, 400, 120), 400, 120, L"auto_speed_tip");
    const int64_t shownAt = _time64(nullptr);
    EXPECT_LE(shownAt - int64_t(KAutoSpeedTip::ReadFacts(shownAt).lastShowTime), 1) << "the show is remembered";

    Click(window, 318, 50);
    const auto lines = rz::test::WaitForRecordedLines(suite.path(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "\"" + rz::WideToUtf8(suite / L"drennick.exe") + "\" /tarn:autoclean /from:ballpop");
    EXPECT_EQ(tip->GetState(), kTipClosed);
    static_cast<IKFloatTip*>(tip)->Destroy();
    KPopTelvoReportDirect::Instance().Drain();
    const std::string records = RecordsSince(before);
    EXPECT_NE(records.find("velm_newtarn_autoclean_ballpop pop_show=1&click=0&autooff=0&ver=1"), std::string::npos)
        << records;
    EXPECT_NE(records.find("velm_newtarn_autoclean_ballpop pop_show=1&click=1&autooff=0&ver=1"), std::string::npos)
        << "the page's own record" << records;
    EXPECT_EQ(records.find("autooff=1"), std::string::npos) << "closed by its button, not by time";
    ::WritePrivateProfileStringW(L"AutoSpeedUpRecommendPop", L"last_show_time", nullptr,
                                 KPopCfg::Instance().PopDataPath().c_str());
}

TEST_F(RcmdTipWindow, ATipClosedByItsTimeOutWritesSo) {
    const struct {
        const char* what;
        std::function<KRcmdTipBase*()> open;
        const char* record;
    } cases[] = {
        {"pet", [this] { return Open<Allowed<KVelmGirlRcmdTip>>(); }, "poptype=65&action=3&ver=5"},
        {"assistant", [this] { return Open<Allowed<KVirtualAssistRcmdTip>>(); }, "poptype=64&action=3&ver=3"},
        {"speed-up", [this] { return Open<Allowed<KAutoSpeedTip>>(); }, "pop_show=1&click=0&autooff=1&ver=1"},
    };
    for (const auto& c : cases) {
        KRcmdTipBase* tip = c.open();
        ASSERT_NE(tip, nullptr) << c.what;
        tip->RequestClose(kCloseReasonTimeout);
        EXPECT_EQ(tip->Close(), 0) << c.what;
        EXPECT_EQ(tip->GetState(), kTipClosed) << c.what;
        static_cast<IKFloatTip*>(tip)->Destroy();
        KPopTelvoReportDirect::Instance().Drain();
        EXPECT_NE(RecordsSince(before).find(c.record), std::string::npos) << c.what;
    }
    ::WritePrivateProfileStringW(L"AutoSpeedUpRecommendPop", L"last_show_time", nullptr,
                                 KPopCfg::Instance().PopDataPath().c_str());
}

}  // namespace

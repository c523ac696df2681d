// The ball's speed-up result: the choice of its text from the memory figures, the deep speed-up,
// the skin and the rotation, the strip that shows it, and the download of the text pack. On the
// UI thread, but for the download, which posts its outcome back.
#include "common/glidepad_settings.h"
#include "common/module_path.h"
#include "common/pop/k_hot_pop_news_reader.h"
#include "common/pop/news_settings.h"
#include "common/settings_store.h"
#include "common/small_glide_pad_wrap.h"
#include "common/time/time.h"
#include "common/tip_support.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/small_glide_pad.h"
#include "glidepad/weather_band_offer.h"

#include <cstdlib>
#include <ctime>

namespace {

// The first attempt waits a while after start-up, and each failed one as long again.
constexpr UINT kResultTextDownloadMs = 180000;
constexpr wchar_t kDefaultPage[] = L"default";
constexpr wchar_t kDefaultSkin[] = L"default";
constexpr int64_t kWeatherBandPause = 604800;
constexpr wchar_t kWeatherPanelProgram[] = L"Sepolin.exe";

bool WeatherBandOffered() {
    if (IsWeatherBandRunning() || !MayOfferWeatherBand(kWeatherBandPause)) return false;
    const std::wstring program = rz::GetModuleDir(nullptr) + kWeatherPanelProgram;
    return ::GetFileAttributesW(program.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The next fresh headline; nothing while the result page may not show news or none is fresh.
std::optional<OptResultNews> ReadNews() {
    if (news::GetNewsCtrlResultPage() == 0) return std::nullopt;
    HotPopNews headline;
    if (KHotPopNewsReader().Load(headline) != KHotPopNewsReader::kChosen) return std::nullopt;
    return OptResultNews{headline.title, headline.link};
}

}  // namespace

void KSmallGlidePad::InitResultTexts() {
    if (!m_resultTip.GetHwnd()) m_resultTip.Create(GetHwnd(), &m_resultTipLink);
    m_resultText = std::make_unique<KOptResultText>(rz::GetModuleDir(nullptr));
    m_resultText->InitCursor(_time64(nullptr));
    if (!m_resultText->Load()) m_resultText->BuildDefaultPages();
    ReloadSkinResultPages();
}

OptResultFigures KSmallGlidePad::GatherResultFigures() {
    OptResultFigures figures;
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof(memory);
    if (::GlobalMemoryStatusEx(&memory))
        figures.memoryLoad = MemoryBallLoadPercent(memory.ullTotalPhys, memory.ullAvailPhys);
    const int64_t now = _time64(nullptr);
    int deepOpt = 0;
    rz::RegReadInt(rz::ball_setting::kDeepOptTime, deepOpt);
    figures.deepOptToday = rz::time::KTime(deepOpt).IsSameDay(rz::time::KTime(now));
    figures.deepOptAgeSeconds = now - deepOpt;
    KAutoSkinChanger& changer = KAutoSkinChanger::Instance();
    int roll = 0;
    if (changer.resultTail != 0) {
        // Seeded with the time in seconds, as 32 bits hold it.
        std::srand(static_cast<unsigned>(static_cast<uint32_t>(_time64(nullptr))));
        roll = std::rand() % 100 + 1;
    }
    figures.autoSkinEligible = AutoSkinEligible(changer.resultTail, changer.chosenAnim, roll);
    const std::wstring skin = ManagerSkinId();
    figures.skinSet = !skin.empty() && skin != kDefaultSkin;
    figures.skinHasTexts = changer.skinHasResultTexts != 0;
    figures.freedMegabytes = static_cast<uint64_t>(m_resultTextMegabytes > 0 ? m_resultTextMegabytes : 0);
    figures.browserInstalled = rz::GetBrowserExePath();
    figures.readNews = &ReadNews;
    figures.weatherBandOffered = WeatherBandOffered();
    return figures;
}

void KSmallGlidePad::ShowSpeedUpResultText() {
    if (!m_resultText) return;
    const OptResultChoice choice = m_resultText->Choose(GatherResultFigures(), ::GetTickCount());
    const auto& pages = m_resultText->pages();
    const std::wstring page =
        choice.page >= 0 && static_cast<size_t>(choice.page) < pages.size() ? pages[choice.page].name : kDefaultPage;
    m_resultTip.ShowResult(page, choice.info);
}

bool KSmallGlidePad::ForceHideResultTip() {
    if (!m_resultTip.GetHwnd() || !m_resultTip.IsWindowVisible()) return false;
    m_resultTip.ForceHide();
    return true;
}

void KSmallGlidePad::StartResultTextDownloadTimer() {
    SetMemberTimer(&KSmallGlidePad::OnOptResultDownloadTimer, kResultTextDownloadMs);
}

void KSmallGlidePad::OnOptResultDownloadTimer() {
    KillMemberTimer(&KSmallGlidePad::OnOptResultDownloadTimer);
    if (m_closing) return;
    m_resultTextDownload.Start(OptResultDownloadSource::Default(),
                               [this](bool ok) { PostCall(&KSmallGlidePad::OnOptResultDownloaded, ok ? 1 : 0, 0); });
}

void KSmallGlidePad::OnOptResultDownloaded(intptr_t ok, intptr_t) {
    if (ok && m_resultText) m_resultText->Load();
    if (KOptResultDownload::CountCompletion(ok != 0)) StartResultTextDownloadTimer();
}

std::optional<RECT> KSmallGlidePad::ResultTipLink::BallRect() {
    if (!m_ball.GetHwnd()) return std::nullopt;
    return m_ball.GetContentRect();
}

void KSmallGlidePad::ResultTipLink::ShowSpeedTab(int from) { KSmallGlidePadWrap(&m_ball).ShowSpeedTab(from); }

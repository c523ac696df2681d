#include "common/log_queue.h"
#include "glidepad/small_glide_pad.h"
#include "weather/weather_mgr_ex.h"

void KSmallGlidePad::OnWeatherGuideTimer() {
    rz::KXrWin::KillTimer(rz::kWeatherGuideTimer);
    if (m_weatherGuide && m_weatherGuide->CheckPopUp()) {
        KDayWeather today;
        if (m_weatherMgr && m_weatherMgr->GetWeatherData(0, today)) {
            m_weatherGuide->CreateGuide();
        } else {
            rz::KLogQueue::Instance().Write(L"KWeatherLahuoGuide::CheckPopUp:[no weather data!]");
        }
    }
    rz::KLogQueue::Instance().Write(L"KWeatherLahuoGuide::CheckPopUp End ----------");
}

void KSmallGlidePad::DestroyWeatherGuide() {
    if (m_weatherGuide && m_weatherGuide->IsWindow()) m_weatherGuide->Destroy();
}

void KSmallGlidePad::NotifyGuideShowSetting(bool show) {
    if (m_weatherGuide && m_weatherGuide->IsWindow()) m_weatherGuide->PostMessage(WM_WEATHER_GUIDE_BALL_SHOW, show, 0);
}

void KSmallGlidePad::GuideLink::AllowShrinkAgain(const wchar_t* reason) {
    m_ball.EnableShrink(TRUE, reason ? reason : L"", FALSE);
}

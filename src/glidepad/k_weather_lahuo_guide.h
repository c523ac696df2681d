// The weather guide: a small card page that invites the user back once the ball has been off for
// more than a week, with today's weather, the lunar date and the day's term, and a button that
// switches the ball on again. The ball owns it, asks CheckPopUp, creates it and destroys its window
// when the guide posts WM_GLIDEPAD_CLOSE_WEATHER_GUIDE. Runs on the ball's window thread.
#pragma once

#include "common/skin/skin_package.h"
#include "common/time/time.h"
#include "glidepad/weather_guide_rules.h"
#include "scripthost/drag_startup_tip.h"
#include "scripthost/kxr_win.h"
#include "scripthost/message_subversion.h"
#include "suite/pellix.h"

#include <string>

class KWeatherMgrEx;

// What the guide asks of the ball.
class IWeatherGuideBall {
public:
    [[nodiscard]] virtual HWND BallWindow() = 0;
    // Lets the ball dock again for `reason`, without a dock check now.
    virtual void AllowShrinkAgain(const wchar_t* reason) = 0;
    // Moves the ball flush to its nearest screen edge.
    virtual void SnapBallToNearestEdge() = 0;

protected:
    ~IWeatherGuideBall() = default;
};

inline constexpr UINT WM_WEATHER_GUIDE_REFRESH = 0x8065;
inline constexpr UINT WM_WEATHER_GUIDE_BALL_SHOW = 0x8069;
inline constexpr UINT WM_WEATHER_GUIDE_CLOSED = 0x8037;
inline constexpr wchar_t kFloatWeatherChangedEvent[] = L"FloatWeatherChanged_{1F9A508F-9E64-4e29-96A6-01F61F6D0D45}";

class KWeatherLahuoGuide : public rz::KXrWin,
                           public KMessageSubversion<KWeatherLahuoGuide>,
                           public KDragStartupTip<KWeatherLahuoGuide> {
public:
    enum CloseReason : int { kOpen = 1, kCloseButton = 2, kOkButton = 3, kBallShown = 4 };
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 260;
    static constexpr UINT_PTR kDayTimer = 1002;
    static constexpr UINT_PTR kEveTimer = 1001;

    // `folder` is the module's folder, ending in a separator.
    KWeatherLahuoGuide(IWeatherGuideBall* ball, KWeatherMgrEx* weather, std::wstring folder = ModuleFolder());
    ~KWeatherLahuoGuide() override;

    [[nodiscard]] static std::wstring ModuleFolder();

    // Whether the guide should pop up now; logs why not.
    [[nodiscard]] bool CheckPopUp();
    // Creates the window and loads the page; it shows once the page is ready.
    bool CreateGuide();
    void Refresh();
    void Close();
    void OnOk();
    [[nodiscard]] POINT GetPosition();
    [[nodiscard]] std::wstring GetLandmarkImage(const std::wstring& kind);

    [[nodiscard]] const WeatherGuideRecord& Record() const { return m_record; }
    [[nodiscard]] int CloseReasonValue() const { return m_closeReason; }
    void SetCloseReason(int reason) { m_closeReason = reason; }
    [[nodiscard]] int WeatherHour();

    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override;

    int32_t OnWeatherChanged(const wchar_t* event, pellix::IParamBag* params, int32_t flags);

private:
    void FillTerms(const std::wstring& date);
    void GetFestivalImage(const std::wstring& termName);
    void CallUpdateUI(int first);

    IWeatherGuideBall* m_ball;
    KWeatherMgrEx* m_weather;
    std::wstring m_folder;
    WeatherGuideRecord m_record;
    rz::time::KTime m_lastRefresh;
    std::wstring m_fullCity;
    KSkinPackage m_skin;
    bool m_skinOpen = false;
    bool m_subscribed = false;
    int m_closeReason = kOpen;
};

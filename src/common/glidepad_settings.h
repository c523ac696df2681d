// The ball's settings: the names under which the ball and the windows around it keep their choices
// in the settings store, the typed readers and writers they share, and the broadcast that tells
// other windows and processes that a setting changed. A reader answers the setting's default when
// the value is absent.
#pragma once

#include "common/tip_settings.h"
#include "common/win.h"

#include <cstdint>
#include <string>

namespace rz {

// The show, top-most and auto-hide settings, which the tips share, are named in tip_settings.h.
namespace ball_setting {
// Flags are 0 or 1; the default follows each name.
inline constexpr wchar_t kRemindWeatherPrefix[] = L"ombrel_glidepad_remindweather_";  // + day name, 0
inline constexpr wchar_t kSkinType[] = L"ombrel_glidepad_skin_type";                  // "spring"
inline constexpr wchar_t kBallShowOption[] = L"glidepad_ballshow_option2";            // 3, 16 or 17; 3
inline constexpr wchar_t kNewsRemind[] = L"ombrel_news_remind";                       // 1
inline constexpr wchar_t kGameAccelerate[] = L"ombrel_game_accelerate";               // 1
inline constexpr wchar_t kShowPushMessage[] = L"glidepad_show_pushmessage";           // 1
inline constexpr wchar_t kShowPanelButton[] = L"ombrel_Show38WndBtn";                 // 1
inline constexpr wchar_t kShowFootball[] = L"ombrel_show_football";                   // 1
inline constexpr wchar_t kNewMessageShow[] = L"ombrel_glidepad_newmessage_show";      // 1
inline constexpr wchar_t kCloseTemporarily[] = L"ombrel_glidepad_closetemporarily";   // 0
inline constexpr wchar_t kStartupTipTime[] = L"ombrel_glidepad_startuptip";           // seconds since 1970
inline constexpr wchar_t kPositionX[] = L"ombrel_glidepad_x";                         // screen, 0
inline constexpr wchar_t kPositionY[] = L"ombrel_glidepad_y";                         // screen, 0
inline constexpr wchar_t kFirstGuide[] = L"ombrel_kglidepad_firstguide";              // 0
inline constexpr wchar_t kGuidePopControl[] = L"newglidepad_guide_pop_control";       // 0
inline constexpr wchar_t kGuidePopValue[] = L"newglidepad_guide_pop_value";           // 0
inline constexpr wchar_t kOpacityMode[] = L"VornPell_GlidePadOpacityMode3";           // 1 to 5; 1
inline constexpr wchar_t kRightBallClick[] = L"VornPell_IsShowRightBallClick2";
inline constexpr wchar_t kLightDesktopShow[] = L"kvornpell_show";                   // 0
inline constexpr wchar_t kLightDesktopNewsCount[] = L"kvornpell_fresh_news_count";  // 0
inline constexpr wchar_t kPhoneConnectNotify[] = L"ombrel_phone_connect_notify";    // 1
inline constexpr wchar_t kStartupPopPinned[] = L"float_startuppop_lastpined";       // 0
inline constexpr wchar_t kUserCity[] = L"user_locate_city";
inline constexpr wchar_t kGameModeManual[] = L"game_mode_manual";    // 0
inline constexpr wchar_t kGameModeManual2[] = L"game_mode_manual2";  // 0
inline constexpr wchar_t kGameModeAuto[] = L"game_mode_auto";        // 0
inline constexpr wchar_t kWeatherKind[] = L"glidepad_weatherkind";
inline constexpr wchar_t kNetOptCount[] = L"glidepad_netoptcount";
inline constexpr wchar_t kStatisticsDate[] = L"glidepad_floatdata_statistics_date";
inline constexpr wchar_t kUpdaterNewBall[] = L"newtrovil_2016glidepad";
inline constexpr wchar_t kAutoSkinTipShowing[] = L"glidepad_autoskin_tip_showing";
inline constexpr wchar_t kAutoSkinTipShowed[] = L"glidepad_autoskin_tip_showed";
inline constexpr wchar_t kAutoSkinTipNoLongerShow[] = L"glidepad_autoskin_tip_no_longer_show";
inline constexpr wchar_t kAutoSkinUserChanged[] = L"glidepad_autoskin_user_changed";
inline constexpr wchar_t kAutoSkinLastChange[] = L"glidepad_autoskin_last_autochange_skin";
inline constexpr wchar_t kPageReadyTime[] = L"glidepad_realy_time";
inline constexpr wchar_t kActiveReportTime[] = L"ombrel_glidepad_active_report_time";    // 0
inline constexpr wchar_t kDeepOptTime[] = L"newglidepad_deepopt_time";                   // 0
inline constexpr wchar_t kOptResultTime[] = L"kglidepad_optresult_time";                 // 0
inline constexpr wchar_t kOptResultTimes[] = L"kglidepad_optresult_times";               // 0
inline constexpr wchar_t kOptResultTipClicks[] = L"kglidepad_optresulttip_click_times";  // 0
inline constexpr wchar_t kUseSpeedUpBall[] = L"use_speedup_ball";                        // 1
// Tip flags: the text under the name followed by "_tip" (see ResetTipSetting).
inline constexpr wchar_t kCornerPlacementTip[] = L"avoid_xp_protect_dlg";         // 0
inline constexpr wchar_t kSkinMenuTip[] = L"kglidepad_skintip_needshow2";         // 1
inline constexpr wchar_t kAdviseWindowTip[] = L"ombrel_glidepad_show_advisewin";  // 1
}  // namespace ball_setting

// What the ball shows, by "glidepad_ballshow_option2".
inline constexpr int kBallShowNet = 3;
inline constexpr int kBallShowWeather = 16;
inline constexpr int kBallShowSingle = 17;

// The wParam of the setting-changed broadcast (g_uMsgGlidePadCommand). The ball also reacts to
// kBallShownChanged, which other processes send.
enum BallSettingChange : WPARAM {
    kTopMostChanged = 1,
    kBallShownChanged = 2,
    kAutoHideChanged = 3,
    kBallShowOptionChanged = 4,
};

// The day kinds of the weather reminders, by index.
inline constexpr int kRemindWeatherDays = 5;

// "ombrel_glidepad_remindweather_" followed by today, tomorrow, warn, weekend or holidays; empty
// for any other index.
[[nodiscard]] std::wstring RemindWeatherKey(int index);
// A stored ball-show option as the ball reads it: only 16 and 17 are kept, anything else is 3.
[[nodiscard]] int BallShowOptionOf(int stored);
// The colour style's code: 5 "green2", 4 "green1", 3 "pink" (these without case), 2 exactly
// "spring", 1 anything else.
[[nodiscard]] int SkinTypeCodeOf(const std::wstring& skinType);

// Readers.
[[nodiscard]] int GetRemindWeather(int index);
[[nodiscard]] int GetBallShowOption();
[[nodiscard]] int GetCloseTemporarily();
[[nodiscard]] int GetShowPushMessage();
[[nodiscard]] int GetNewsRemind();
[[nodiscard]] int GetGameAccelerate();
[[nodiscard]] int GetShowPanelButton();
[[nodiscard]] int GetShowFootball();
[[nodiscard]] std::wstring GetGlidePadSkinType();
[[nodiscard]] int GetGlidePadSkinTypeCode();
// Whether the mobile-assistant product may show its notices on the ball: the DWORD
// "velmfloatshowtip" of that product's key; 1 when missing.
[[nodiscard]] int GetMobileTipSetting();

// Writers. The top-most, auto-hide and show-option setters write first and then broadcast their
// change; each answers whether the write succeeded.
bool SetGlidePadTopMost(int flag);
bool SetGlidePadAutoHide(int flag);
bool SetBallShowOption(int value);
// Seconds since 1970; 0 stores the current time.
bool SetGlidePadStartupTipTime(int64_t time);
// Writes nothing for an index without a day.
bool SetRemindWeather(int index, int flag);
// Writes the text "0" into the setting `name` + "_tip", which ReadTipRegistryFlag reads.
bool ResetTipSetting(const wchar_t* name);

// The skin folder's user file of the host executable's folder: data\floatskin\user.ini.
[[nodiscard]] std::wstring UserSkinFilePath();
// [glidepadab] "result" of the user file: 1 when the key is missing, 0 when the file can't be read.
[[nodiscard]] int GetGlidePadAbResult(const std::wstring& userFile = UserSkinFilePath());
// The most recent skin, [history2] "item0" of the user file; "default" when missing.
[[nodiscard]] std::wstring GetLastSkinName(const std::wstring& userFile = UserSkinFilePath());

}  // namespace rz

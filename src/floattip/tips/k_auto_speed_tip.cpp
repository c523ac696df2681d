#include "floattip/tips/k_auto_speed_tip.h"

#include "common/auto_speed_pop_setting.h"
#include "common/handle.h"
#include "common/ini/profile_ini.h"
#include "common/module_log.h"
#include "common/pop/ab_test_dll.h"
#include "common/pop/pop_cfg.h"
#include "common/settings_store.h"
#include "common/telvo/k_report_task.h"
#include "common/text.h"

#include <ctime>

namespace {

constexpr int kPopId = 24016;
constexpr int kPriority = 34;
constexpr wchar_t kAvoidPopEvent[] = L"Global\\{C559620A-0FC6-41e5-82C0-EAE84AD1B4D8}AvoidPopEvent";
constexpr wchar_t kShowSetting[] = L"glidepad_show_autospeedtips";
constexpr wchar_t kSection[] = L"AutoSpeedUpRecommendPop";
constexpr wchar_t kExperiment[] = L"{6FD0D9E3-CB94-43EA-8EF3-D99EFA78B9C4}";
constexpr wchar_t kReportTable[] = L"velm_newtarn_autoclean_ballpop";
constexpr int kDefaultIntervalDays = 7;

bool AvoidPopEventExists() {
    rz::UniqueHandle event(::OpenEventW(SYNCHRONIZE, FALSE, kAvoidPopEvent));
    return event.valid();
}

KProfileIni PopData() {
    KProfileIni ini;
    ini.SetPath(KPopCfg::Instance().PopDataPath().c_str(), false);
    return ini;
}

const wchar_t* RefusalText(AutoSpeedRefusal refusal) {
    switch (refusal) {
        case AutoSpeedRefusal::AvoidPop:
            return L"auto_speed_tip: refused: another program holds pops back";
        case AutoSpeedRefusal::SwitchedOff:
            return L"auto_speed_tip: refused: switched off";
        case AutoSpeedRefusal::TooSoon:
            return L"auto_speed_tip: refused: shown within its interval";
        case AutoSpeedRefusal::Experiment:
            return L"auto_speed_tip: refused: not in the experiment's showing group";
        case AutoSpeedRefusal::None:
            break;
    }
    return L"auto_speed_tip: may show";
}

}  // namespace

void ReportAutoSpeedPop(int popShow, int click, int autoOff) {
    const std::wstring values = rz::Format(L"pop_show=%d&click=%d&autooff=%d&ver=1", popShow, click, autoOff);
    KPopTelvoReportDirect::PostReport(values.c_str(), kReportTable, KPopTelvoReportDirect::Instance());
}

KAutoSpeedTip::KAutoSpeedTip()
    : KRcmdTipBase(L"res:///auto_speed_tip_main.svg", kPriority,
                   {"auto_speed_tip", L"auto_speed_tip", kPopId, {400, 120}}) {}

int KAutoSpeedTip::ReportTelvo(const std::wstring& record, const std::wstring& values) {
    KPopTelvoReportDirect::PostReport(values.c_str(), record.c_str(), KPopTelvoReportDirect::Instance());
    return 0;
}

AutoSpeedFacts KAutoSpeedTip::ReadFacts(int64_t now) {
    AutoSpeedFacts facts;
    facts.now = now;
    facts.avoidPop = AvoidPopEventExists();
    int setting = 1;
    if (rz::RegReadInt(kShowSetting, setting)) facts.showSetting = setting;
    facts.lastShowTime = PopData().GetULong(kSection, L"last_show_time", 0);
    KProfileIni settings;
    if (settings.SetPath(AutoSpeedPopSetting::Instance().c_str(), false))
        facts.intervalDays = static_cast<int>(settings.GetInt64(kSection, L"interval_days", kDefaultIntervalDays));
    return facts;
}

void KAutoSpeedTip::WriteLastShowTime(int64_t now) {
    KProfileIni ini;
    if (ini.SetPath(KPopCfg::Instance().PopDataPath().c_str(), true))
        ini.SetULong(kSection, L"last_show_time", static_cast<unsigned long>(now));
}

bool KAutoSpeedTip::IsTipCanShow() {
    const AutoSpeedRefusal refusal = DecideAutoSpeedShow(ReadFacts(_time64(nullptr)), [] {
        // Without a suite folder the library would be looked for along the search path.
        const std::wstring suite = rz::GetSuiteInstallDir();
        return suite.empty() ? 0 : GetExperiment(kExperiment, suite);
    });
    if (refusal == AutoSpeedRefusal::None) return true;
    ReportAutoSpeedPop(0, 0, 0);
    rz::WriteModuleLogLine(RefusalText(refusal));
    return false;
}

void KAutoSpeedTip::OnShown() {
    ReportAutoSpeedPop(1, 0, 0);
    WriteLastShowTime(_time64(nullptr));
}

void KAutoSpeedTip::OnTimedOut() { ReportAutoSpeedPop(1, 0, 1); }

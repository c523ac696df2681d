// The recommendation tips' show rules on this machine's real answers: a suite folder of the test's
// own with the assistant's settings program, the remote-configuration and experiment stand-ins
// and their answer files, and the suite's registry values.
#include "common/handle.h"
#include "common/pop/pop_cfg.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/telvo/k_report_task.h"
#include "common/tip_support.h"
#include "floattip/tips/assist_rcmd_show_rule.h"
#include "floattip/tips/k_auto_speed_tip.h"
#include "floattip/tips/k_velm_girl_rcmd_tip.h"
#include "publish/virtualassist/r_orozeriri_support_util.h"
#include "scripthost/xr_engine_api.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/report_records.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

constexpr int64_t kDay = 86400;
constexpr wchar_t kAssistantKey[] = L"Software\\Halvora\\assistant";

using rz::test::RecordsSince;

class RcmdTipRule : public ::testing::Test {
protected:
    // The remote-configuration library is loaded once a process, from the folder the suite is
    // registered at then: one folder serves every test here.
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine());
        rz::KXrEngineApi::Instance().XrInitThread();
        ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
        s_suite = new rz::test::ScratchFolder;
        for (const wchar_t* library : {L"quadrix.dll", L"felmarin.dll"})
            ASSERT_TRUE(::CopyFileW((rz::test::SuiteFolder() + library).c_str(), (*s_suite / library).c_str(), FALSE));
    }
    static void TearDownTestSuite() {
        delete s_suite;
        s_suite = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", s_suite->path()));
        const AssistRcmdConfig& c = KVelmGirlRcmdTip::kConfig;
        for (const wchar_t* value : {c.timesValue, c.timestampValue, c.resetValue}) {
            registry.Remove(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, value);
            registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, value);
        }
        registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"operation_glidepad_show_autospeedtips");
        ForgetLastAutoSpeedShow();
        Remote("");
        before = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();
    }
    void TearDown() override { ForgetLastAutoSpeedShow(); }

    static void ForgetLastAutoSpeedShow() {
        ::WritePrivateProfileStringW(L"AutoSpeedUpRecommendPop", L"last_show_time", nullptr,
                                     KPopCfg::Instance().PopDataPath().c_str());
    }
    // The remote configuration's answers: every switch on, and `raw` lines.
    static void Remote(const std::string& raw) {
        s_suite->Put(L"quadrix.ini",
                     "[switch]\r\nglide_pad_virtual_assist_switch_v3=1\r\nglide_pad_virtual_assist_switch_v2=1\r\n"
                     "glide_pad_virtual_assist_rcmdtip=1\r\n[raw]\r\n" +
                         raw);
    }
    static void Group(int group) {
        s_suite->Put(L"felmarin.ini",
                     "[groups]\r\n{6FD0D9E3-CB94-43EA-8EF3-D99EFA78B9C4}=" + std::to_string(group) + "\r\n");
    }

    static inline rz::test::ScratchFolder* s_suite = nullptr;
    rz::test::RegistryScratch registry;
    size_t before = 0;
};

// The whole rule runs to an answer on this machine; where it cannot draw the assistant, the tip
// closes at once, writes why and counts no show.
TEST_F(RcmdTipRule, ThePetTipAsksThisMachineAndShowsOnlyWhereTheAssistantCanRun) {
    auto* absent = new KVelmGirlRcmdTip;
    EXPECT_EQ(absent->Create(nullptr), -1) << "no settings program";
    EXPECT_EQ(absent->GetState(), kTipClosed);
    static_cast<IKFloatTip*>(absent)->Destroy();

    ASSERT_TRUE(rz::test::PlaceRecordingProgram(*s_suite / L"app\\assistant\\corbanel.exe"));
    ASSERT_TRUE(registry.SetDword(HKEY_CURRENT_USER, kAssistantKey, L"opengl_check_switch", 1));
    const bool drawable = rz::IsDwmOpenGLUsable();
    auto* tip = new KVelmGirlRcmdTip;
    EXPECT_EQ(tip->Create(nullptr), drawable ? 0 : -1);
    const RcmdShowCounters counters = ReadAssistRcmdCounters(KVelmGirlRcmdTip::kConfig);
    if (drawable) {
        EXPECT_EQ(counters.times, std::optional<uint32_t>(1)) << "the show is counted";
    } else {
        EXPECT_EQ(tip->GetState(), kTipClosed);
        EXPECT_FALSE(counters.times.has_value()) << "a refused tip counts no show";
        EXPECT_NE(RecordsSince(before).find("poptype=65&action=101&ver=5"), std::string::npos)
            << "the machine cannot run the assistant";
    }
    static_cast<IKFloatTip*>(tip)->Destroy();
}

TEST_F(RcmdTipRule, ThePetTipComesBackOnlyAfterItsIntervalAndRestartsOnTheMarker) {
    const AssistRcmdConfig& config = KVelmGirlRcmdTip::kConfig;
    const int64_t now = _time64(nullptr);
    EXPECT_TRUE(AssistRcmdCanShow(config, now)) << "the first show needs no condition";
    CountAssistRcmdShow(config, now);
    EXPECT_FALSE(AssistRcmdCanShow(config, now + 30 * kDay)) << "no condition to read";

    Remote("glide_pad_virtual_assist_rcmdtip_condition={\"max_times\": \"3\", \"interval\": \"7\"}\r\n");
    EXPECT_FALSE(AssistRcmdCanShow(config, now + 6 * kDay)) << "within its interval";
    EXPECT_TRUE(AssistRcmdCanShow(config, now + 7 * kDay));
    CountAssistRcmdShow(config, now);
    CountAssistRcmdShow(config, now);
    EXPECT_EQ(ReadAssistRcmdCounters(config).times, std::optional<uint32_t>(3));
    EXPECT_FALSE(AssistRcmdCanShow(config, now + 30 * kDay)) << "shown as often as allowed";

    // Another program asks for a fresh start: the counters begin again at one show, now.
    ASSERT_TRUE(registry.SetDword(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, config.resetValue, 1));
    EXPECT_FALSE(AssistRcmdCanShow(config, now + 30 * kDay));
    const RcmdShowCounters restarted = ReadAssistRcmdCounters(config);
    EXPECT_EQ(restarted.times, std::optional<uint32_t>(1));
    EXPECT_EQ(restarted.timestamp, std::optional<uint64_t>(uint64_t(now + 30 * kDay)));
    rz::KRegKey key;
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, true));
    EXPECT_NE(::RegQueryValueExW(key.Get(), config.resetValue, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS)
        << "the marker is gone";
    EXPECT_TRUE(AssistRcmdCanShow(config, now + 37 * kDay));
}

TEST_F(RcmdTipRule, TheAutomaticSpeedUpShowsForItsGroupAfterItsInterval) {
    const auto create = [] {
        auto* tip = new KAutoSpeedTip;
        const int created = tip->Create(nullptr);
        static_cast<IKFloatTip*>(tip)->Destroy();
        return created;
    };
    const auto refusals = [&] {
        KPopTelvoReportDirect::Instance().Drain();
        const std::string records = RecordsSince(before);
        int count = 0;
        for (size_t at = records.find("pop_show=0&click=0&autooff=0"); at != std::string::npos;
             at = records.find("pop_show=0&click=0&autooff=0", at + 1))
            ++count;
        return count;
    };
    Group(2);
    EXPECT_EQ(create(), -1) << "another group";
    Group(1);
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(refusals(), 1);

    const int64_t now = _time64(nullptr);
    KAutoSpeedTip::WriteLastShowTime(now - 6 * kDay);
    EXPECT_EQ(create(), -1) << "within its interval";
    KAutoSpeedTip::WriteLastShowTime(now - 7 * kDay);
    EXPECT_EQ(create(), 0);
    ASSERT_TRUE(
        registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"operation_glidepad_show_autospeedtips", L"0"));
    EXPECT_EQ(create(), -1) << "switched off";
    registry.Remove(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"operation_glidepad_show_autospeedtips");
    {
        rz::UniqueHandle avoid(
            ::CreateEventW(nullptr, TRUE, FALSE, L"Global\\{C559620A-0FC6-41e5-82C0-EAE84AD1B4D8}AvoidPopEvent"));
        ASSERT_TRUE(avoid.valid());
        EXPECT_EQ(create(), -1) << "pops held back";
    }
    EXPECT_EQ(refusals(), 4);
}

}  // namespace

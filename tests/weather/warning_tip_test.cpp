#include "weather/warning_auto_hide_tip_clt.h"

#include "common/settings_store.h"
#include "common/text.h"
#include "suite/pellix.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using rz::test::RegistryScratch;
using rz::test::SuiteFolder;
using rz::test::WaitFor;

TEST(WarningTip, TheCheckOfVpnConnectionsIsOnUnlessTheCloudSettingsSayZero) {
    rz::test::ScratchFolder scratch;
    EXPECT_TRUE(KWarningAutoHideTipClt::IsVpnCheckEnabled(scratch / L"missing.config"));
    const struct {
        const char* value;
        bool enabled;
    } cases[] = {{"0", false}, {"1", true}, {"2", true}, {"", false}};
    for (const auto& c : cases) {
        scratch.Put(L"cloudctrl.config", std::string("[checkvpn]\r\nenable=") + c.value + "\r\n");
        EXPECT_EQ(KWarningAutoHideTipClt::IsVpnCheckEnabled(scratch / L"cloudctrl.config"), c.enabled) << c.value;
    }
}

TEST(WarningTip, ThePopLibraryDrawsTheWarningAsACardThatTimesOut) {
    RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", SuiteFolder()));
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\TAMCommon", L"ProgramPath", SuiteFolder()));
    WarningTipRequest request;
    request.city = L"北京";
    request.warn = L"测试暴雨";
    request.warnLevel = L"橙色";
    request.warnTip = L"未来三小时有强降雨，请注意防范。";
    request.temp = L"26";
    request.tipType = 0x20;
    request.showTimeSeconds = 1;
    request.news = BuildWarningNewsBag({});
    ASSERT_TRUE(KWarningAutoHideTipClt::ShowAlarmWeatherTip(request));
    if (request.news) request.news->Release();
    EXPECT_TRUE(WaitFor([] { return ::FindWindowW(L"NolvetWarningCard", nullptr) != nullptr; }));
    EXPECT_TRUE(WaitFor([] { return ::FindWindowW(L"NolvetWarningCard", nullptr) == nullptr; }))
        << "the card ends at its time-out";
    const std::string log = rz::test::ReadFileBytes(SuiteFolder() + L"nolvet.log");
    EXPECT_NE(log.find(rz::WideToUtf8(L"warning card: 测试暴雨 橙色 tiptype=32 priority=60 timeout=1")),
              std::string::npos);
}

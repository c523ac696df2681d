#include "common/ball_commands.h"
#include "common/handle.h"
#include "common/module_path.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/time/time.h"
#include "common/tip_settings.h"
#include "support/param_bag.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace rz;
using rz::test::RegistryScratch;
using rz::test::ScratchFolder;

namespace {

std::wstring Setting(const wchar_t* name) {
    std::wstring text;
    return ReadOperationValue(name, text) ? text : L"<absent>";
}

std::wstring IniValue(const std::wstring& file, const wchar_t* key) {
    wchar_t value[64] = {};
    ::GetPrivateProfileStringW(L"common", key, L"<absent>", value, 64, file.c_str());
    return value;
}

// A suite folder of its own with a data folder, and the settings the tests write taken away after.
class ScratchInstall {
public:
    ScratchInstall() {
        EXPECT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", folder.path()));
        EXPECT_TRUE(CreateDirectoryTree(folder / L"data"));
        for (const wchar_t* name : {L"ombrel_glidepad_show", L"ombrel_glidepad_closetemporarily", L"use_speedup_ball",
                                    L"ombrel_glidepad_date_info", L"ombrel_glidepad_last_today_tip_count",
                                    L"ombrel_glidepad_last_tip_name", L"ombrel_glidepad_last_tip_time"})
            registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, std::wstring(L"operation_") + name);
    }
    ScratchFolder folder;
    RegistryScratch registry;
};

// A top-level window that collects what the ball-show broadcast brings.
class BroadcastReceiver {
public:
    BroadcastReceiver() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"BallShowBroadcastReceiver";
        ::RegisterClassW(&windowClass);
        m_window.reset(::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         windowClass.hInstance, nullptr));
    }
    // Waits for the message; its parameters.
    bool Receive(WPARAM& wParam, LPARAM& lParam) {
        MSG message;
        return rz::test::WaitFor([&] {
            while (::PeekMessageW(&message, m_window.get(), 0, 0, PM_REMOVE)) {
                if (message.message == g_uMsgGlidePadCheckLoad) {
                    wParam = message.wParam;
                    lParam = message.lParam;
                    return true;
                }
            }
            return false;
        });
    }

private:
    UniqueWindow m_window;
};

// The ball's IPC object as the tips reach it: it keeps the inputs of each call.
struct BallRecorder {
    std::map<std::wstring, std::map<std::wstring, std::wstring>> calls;
    int32_t Navigate(pellix::IParamBag* in, pellix::IParamBag*) { return Keep(L"Navigate", in); }
    int32_t HideLock(pellix::IParamBag* in, pellix::IParamBag*) { return Keep(L"GetHideLockStatus", in); }
    int32_t Keep(const wchar_t* method, pellix::IParamBag* in) {
        calls[method] = rz::test::BagEntries(in);
        return 0;
    }
};

}  // namespace

TEST(BallCommands, PacksSignedPoints) {
    const struct {
        int x, y;
        uint32_t high, low;
    } cases[] = {
        {2, 2, 0x40000, 4}, {-1, 5, 0x30000, 10},      {40000, 0, 0, 0}, {0, -32767, 0, 65535},
        {-32768, 1, 0, 2},  {32767, 0, 0xFFFE0000, 0}, {0, 32768, 0, 0},
    };
    for (const auto& c : cases) {
        const PackedPoint point = PackSignedPoint(c.x, c.y);
        EXPECT_EQ(point.high, c.high) << c.x << "," << c.y;
        EXPECT_EQ(point.low, c.low) << c.x << "," << c.y;
    }
}

TEST(BallCommands, TurningTheBallOffAndOnWritesBothStoresAndTellsEveryone) {
    ScratchInstall install;
    const std::wstring file = install.folder / L"data\\glidepadsetting.ini";
    EXPECT_EQ(IsBallShowSetting(), 1) << "a missing file leaves the ball on";
    BroadcastReceiver receiver;

    WriteBallShowSetting(0);
    EXPECT_EQ(IniValue(file, L"ombrel_glidepad_show"), L"0");
    EXPECT_GT(_wtoi(IniValue(file, L"kglidepad_close_time").c_str()), 1700000000);
    EXPECT_EQ(Setting(L"ombrel_glidepad_show"), L"0");
    EXPECT_EQ(Setting(L"use_speedup_ball"), L"<absent>");
    EXPECT_EQ(IsBallShowSetting(), 0);
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    ASSERT_TRUE(receiver.Receive(wParam, lParam));
    EXPECT_EQ(wParam, WPARAM(0x40000));
    EXPECT_EQ(lParam, LPARAM(4));

    WriteBallShowSetting(1);
    EXPECT_EQ(IniValue(file, L"ombrel_glidepad_show"), L"1");
    EXPECT_EQ(Setting(L"ombrel_glidepad_show"), L"1");
    EXPECT_EQ(Setting(L"ombrel_glidepad_closetemporarily"), L"0");
    EXPECT_EQ(Setting(L"use_speedup_ball"), L"1");
    EXPECT_EQ(IsBallShowSetting(), 1);
}

TEST(BallCommands, AskTheBallThroughItsIpcMethods) {
    RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", rz::test::SuiteFolder()));
    pellix::IServer* server = GetIpcInterface();
    ASSERT_TRUE(server);
    BallRecorder ball;
    server->RegisterMethod(L"KSmallGlidePad", L"Navigate",
                           PellixExecWrap<BallRecorder>::Create(&ball, &BallRecorder::Navigate));
    server->RegisterMethod(L"KSmallGlidePad", L"GetHideLockStatus",
                           PellixExecWrap<BallRecorder>::Create(&ball, &BallRecorder::HideLock));
    ASSERT_EQ(server->StartServing(L"KSmallGlidePad"), 0);

    NavigateBallShowSpeedTab(9);
    EXPECT_EQ(ball.calls[L"Navigate"], (std::map<std::wstring, std::wstring>{{L"show", L"1"},
                                                                             {L"from", L"9"},
                                                                             {L"#func#", L"show"},
                                                                             {L"extparam", L"auto_opt"},
                                                                             {L"to", L"floatmain#speedtab"}}));
    ShowBallWarnIcon(1);
    EXPECT_EQ(ball.calls[L"Navigate"],
              (std::map<std::wstring, std::wstring>{{L"cmd", L"ShowSpeedUpBallWarnIcon"}, {L"ShowIcon", L"1"}}));
    NotifyBallHideLock(1, RECT{1, 2, 3, 4}, L"tip");
    EXPECT_EQ(ball.calls[L"GetHideLockStatus"], (std::map<std::wstring, std::wstring>{{L"lock", L"1"},
                                                                                      {L"left", L"1"},
                                                                                      {L"top", L"2"},
                                                                                      {L"right", L"3"},
                                                                                      {L"bottom", L"4"},
                                                                                      {L"source", L"tip"}}));
    server->StopServing(L"KSmallGlidePad");
    server->RemoveObject(L"KSmallGlidePad");
}

TEST(TipSettings, FindsTheActivePetInGroupOrder) {
    const struct {
        const char* what;
        const wchar_t* list;
        bool parses;
        int pet;
    } cases[] = {
        {"second group active",
         LR"([{"group_id":3,"pet_id":"30","is_active":true},{"group_id":1,"pet_id":"10","is_active":false}])", true,
         30},
        {"first group wins",
         LR"([{"group_id":3,"pet_id":"30","is_active":true},{"group_id":1,"pet_id":"10","is_active":true}])", true, 10},
        {"later element of a group replaces",
         LR"([{"group_id":1,"pet_id":"10","is_active":true},{"group_id":1,"pet_id":"11","is_active":false}])", true,
         kDefaultPetId},
        {"only a boolean true is active", LR"([{"group_id":1,"pet_id":"10","is_active":"true"}])", true, kDefaultPetId},
        {"an object of pets", LR"({"a":{"group_id":2,"pet_id":"20","is_active":true}})", true, 20},
        {"no active pet", LR"([{"group_id":1,"pet_id":"10","is_active":false}])", true, kDefaultPetId},
        {"a root that is no list", L"5", true, kDefaultPetId},
        {"not JSON", L"pets", false, kDefaultPetId},
    };
    for (const auto& c : cases) {
        std::map<int, PetEntry> pets;
        EXPECT_EQ(ParseActivePetId(c.list, pets), c.parses) << c.what;
        EXPECT_EQ(ActivePetIdOf(pets), c.pet) << c.what;
    }
    EXPECT_EQ(GetActivePetId(), kDefaultPetId) << "no pet list";
    RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_CURRENT_USER, L"Software\\Halvora\\assistant\\pets", L"pet_list",
                                   LR"([{"group_id":1,"pet_id":"42","is_active":true}])"));
    EXPECT_EQ(GetActivePetId(), 42);
}

TEST(TipSettings, CountsTheDaysTips) {
    ScratchInstall install;
    EXPECT_EQ(TipCounterDay(2026, 1, 25), TipCounterDay(2026, 12, 5)) << "the day text has no separators";
    const int64_t morning = time::KTime(2026, 3, 4, 9, 0, 0).GetTime();
    const int64_t evening = time::KTime(2026, 3, 4, 21, 0, 0).GetTime();
    const int64_t nextDay = time::KTime(2026, 3, 5, 8, 0, 0).GetTime();

    RecordTipCounters(L"first_tip", morning);
    EXPECT_EQ(Setting(L"ombrel_glidepad_date_info"), L"202634");
    EXPECT_EQ(Setting(L"ombrel_glidepad_last_today_tip_count"), L"1");
    RecordTipCounters(L"second_tip", evening);
    EXPECT_EQ(Setting(L"ombrel_glidepad_last_today_tip_count"), L"2");
    EXPECT_EQ(Setting(L"ombrel_glidepad_last_tip_name"), L"second_tip");
    EXPECT_EQ(Setting(L"ombrel_glidepad_last_tip_time"), std::to_wstring(evening));
    RecordTipCounters(L"third_tip", nextDay);
    EXPECT_EQ(Setting(L"ombrel_glidepad_date_info"), L"202635");
    EXPECT_EQ(Setting(L"ombrel_glidepad_last_today_tip_count"), L"1");
}

TEST(TipSettings, StoreSettingsAndTheirDefaults) {
    RegistryScratch registry;
    EXPECT_EQ(IsTopmostSetting(), 1);
    EXPECT_EQ(IsAutoHideSetting(), 1);
    EXPECT_EQ(ReadTipRegistryFlag(L"kgp_flag", 5), 5);
    registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_ombrel_glidepad_topmost");
    registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_kgp_flag_tip");
    ASSERT_TRUE(WriteOperationInt(L"ombrel_glidepad_topmost", 0));
    ASSERT_TRUE(WriteOperationValue(L"kgp_flag_tip", L"3x"));
    EXPECT_EQ(IsTopmostSetting(), 0);
    EXPECT_EQ(ReadTipRegistryFlag(L"kgp_flag", 5), 3);

    registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_glidepad_speedup_memsize");
    ASSERT_TRUE(ResetSpeedUpMemSize());
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, 0, KEY_READ | KEY_WOW64_32KEY, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    uint64_t value = 1;
    DWORD size = sizeof(value);
    EXPECT_EQ(::RegQueryValueExW(key, L"operation_glidepad_speedup_memsize", nullptr, &type,
                                 reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
    EXPECT_EQ(type, DWORD(REG_QWORD));
    EXPECT_EQ(value, 0u);
}

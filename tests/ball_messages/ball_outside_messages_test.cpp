// What other processes send the ball window: WM_COPYDATA, the wake-up and desktop-toggle
// broadcasts, forged private messages and navigate requests through the messaging library. The
// ball answers as its rules say and lives on, whatever the values.
#include "common/ball_commands.h"
#include "common/desk_organizer/desk_organizer.h"
#include "common/handle.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/posted.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "glidepad/ball_messages.h"
#include "glidepad/ball_tool_commands.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/paged_ball.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <string>

using namespace rz;
using rz::test::PumpUntil;

namespace {

constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">"
    "<circle cx=\"150\" cy=\"100\" r=\"30\" fill=\"#3BA0F2\"/>"
    "<script><![CDATA["
    "function Colour() { return CppGetGlidePadColor(); }"
    "function Uploading() { return CppGetIsUpLoading().bIsUploading; }"
    "function NewClick(t) { CppReportNewBallClick(t); }"
    "]]></script></svg>";

bool HasRecord(const std::string& line) {
    return test::ReadFileBytes(telvo::RecordFilePath()).find(line) != std::string::npos;
}

// One ball for the suite, in a suite folder of its own where its show setting lives.
class OutsideMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
        ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
        ASSERT_TRUE(LoadXrEngine());
        KXrEngineApi::Instance().XrInitThread();
        suite = new test::ScratchFolder;
        registry = new test::RegistryScratch;
        ASSERT_TRUE(::CreateDirectoryW((*suite / L"data").c_str(), nullptr));
        ASSERT_TRUE(registry->SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", suite->path()));
        for (const wchar_t* name : {L"operation_ombrel_glidepad_show", L"operation_ombrel_glidepad_closetemporarily",
                                    L"operation_use_speedup_ball"}) {
            registry->AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, name);
        }
        ball = new rz::test::PagedBall(kPage);
        ASSERT_EQ(ball->CreateBallWindow(), 0);
        ASSERT_TRUE(PumpUntil([] { return ball->IsPageReady(); }));
        window = ball->GetHwnd();
    }
    static void TearDownTestSuite() {
        if (ball) {
            ball->ShowWindow(FALSE);
            ball->Uninit();
            ball->Destroy();
            ball->StopHardwareSampler();
        }
        delete ball;
        delete registry;
        delete suite;
        ball = nullptr;
        registry = nullptr;
        suite = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(ball && ::IsWindow(window)); }
    static LRESULT CopyData(ULONG_PTR kind, const void* data, DWORD bytes) {
        COPYDATASTRUCT block{kind, bytes, const_cast<void*>(data)};
        return ::SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block));
    }
    static inline test::ScratchFolder* suite = nullptr;
    static inline test::RegistryScratch* registry = nullptr;
    static inline rz::test::PagedBall* ball = nullptr;
    static inline HWND window = nullptr;
};

}  // namespace

TEST_F(OutsideMessages, CopyDataAnswersByItsFunctionAndRefusesOtherBlocks) {
    const wchar_t restore[] = L"/glidepad_func:RestoreWidthAnim";
    // A block whose text has no terminator: only its bytes count.
    const wchar_t unterminated[] = {L'/', L'g', L'l', L'i', L'd', L'e', L'p', L'a',
                                    L'd', L'_', L'f', L'u', L'n', L'c', L':', L'x'};
    const struct {
        const char* what;
        ULONG_PTR kind;
        const void* data;
        DWORD bytes;
        LRESULT result;
    } cases[] = {
        {"a known function", 1, restore, sizeof(restore), 1},
        {"the current skin is not the net skin", 1, L"/glidepad_func:IsNetSkin", 50, 0},
        {"no function key", 1, L"/other:1", 18, 0},
        {"unterminated", 1, unterminated, sizeof(unterminated), 1},
        {"another kind", 7, restore, sizeof(restore), -1},
        {"too short", 1, restore, 2, -1},
        {"no data", 1, nullptr, 40, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(CopyData(c.kind, c.data, c.bytes), c.result) << c.what;
    EXPECT_EQ(::SendMessageW(window, WM_COPYDATA, 0, 0), -1) << "no block at all";
}

TEST_F(OutsideMessages, WakeUpCodesSwitchTheBallOnAndNeverReadTheValue) {
    const struct {
        WPARAM code;
        LPARAM value;
    } cases[] = {
        {5, LPARAM(0x12345678)},  // a forged pointer
        {5, LPARAM(-1)},         {0, 0}, {99, LPARAM(0xDEAD)}, {3, 0},
    };
    for (const auto& c : cases) {
        WriteBallShowSetting(0);
        ASSERT_EQ(IsBallShowSetting(), 0);
        EXPECT_EQ(::SendMessageW(window, g_uMsgLahuoGlidePad, c.code, c.value), 0) << c.code;
        EXPECT_EQ(IsBallShowSetting(), 1) << c.code;
    }
    // Code 4 records where the ball was opened from.
    const int from = 1000 + int(::GetTickCount64() % 100000);
    EXPECT_EQ(::SendMessageW(window, g_uMsgLahuoGlidePad, 4, from), 0);
    EXPECT_TRUE(HasRecord(" velm_ball_open open=" + std::to_string(from) + "\n"));

    EXPECT_EQ(::SendMessageW(window, g_uMsgToggleDesktop, 7, 0), 1) << "an unknown toggle";
    EXPECT_TRUE(::IsWindow(window));
}

TEST_F(OutsideMessages, ForgedPrivateMessagesCarryNothing) {
    ball->SetPendingCommand(L"");
    ::SendMessageW(window, WM_GLIDEPAD_COMMAND_STRING, 0, LPARAM(0x1000));
    ::SendMessageW(window, WM_GLIDEPAD_IPC_NAVIGATE, kIpcNavigateCode, LPARAM(0x1000));
    ::SendMessageW(window, WM_GLIDEPAD_IPC_NAVIGATE, kIpcNavigateCode, 0);
    EXPECT_EQ(ball->PendingCommand(), L"");

    // A command string the manager posts is kept as the pending command.
    PostOwned(window, WM_GLIDEPAD_COMMAND_STRING, 0, std::make_unique<std::wstring>(L"/toglidepad /nettab"));
    EXPECT_TRUE(PumpUntil([&] { return ball->PendingCommand() == L"/toglidepad /nettab"; }));
    // It opened the float panel on its network tab.
    EXPECT_NE(ball->FloatPanel().CommandLine().find(L"/param:"), std::wstring::npos)
        << WideToUtf8(ball->FloatPanel().CommandLine());
    EXPECT_TRUE(::IsWindow(window));
}

TEST_F(OutsideMessages, NavigateRequestsOfAnotherProcessTurnTheBallOffAndOn) {
    WriteBallShowSetting(1);
    KPellixIpcCall close(L"KSmallGlidePad");
    close.SetString(L"cmd", L"closeglidepad");
    ASSERT_EQ(close.Call(L"Navigate"), 0);
    EXPECT_TRUE(PumpUntil([] { return IsBallShowSetting() == 0; }));

    // Values of the wrong type or out of range do nothing.
    KPellixIpcCall odd(L"KSmallGlidePad");
    odd.SetInt(L"cmd", 3);
    odd.SetString(L"value", L"500");
    ASSERT_EQ(odd.Call(L"Navigate"), 0);
    KPellixIpcCall battery(L"KSmallGlidePad");
    battery.SetString(L"cmd", L"UpdateBattery");
    battery.SetInt(L"value", 1000);
    ASSERT_EQ(battery.Call(L"Navigate"), 0);

    // A request for the float panel goes there as it came.
    const std::wstring before = ball->FloatPanel().CommandLine();
    KPellixIpcCall panel(L"KSmallGlidePad");
    panel.SetString(L"to", L"floatmain#speedtab");
    panel.SetString(L"#func#", L"show");
    ASSERT_EQ(panel.Call(L"Navigate"), 0);
    EXPECT_TRUE(PumpUntil([&] {
        const std::wstring& now = ball->FloatPanel().CommandLine();
        return now != before && now.find(L"Navigate /param:") != std::wstring::npos;
    }));

    KPellixIpcCall open(L"KSmallGlidePad");
    open.SetString(L"cmd", L"GameModeOpt");
    ASSERT_EQ(open.Call(L"Navigate"), 0);
    EXPECT_TRUE(PumpUntil([] { return IsBallShowSetting() == 1; }));
    EXPECT_TRUE(::IsWindow(window));
}

TEST_F(OutsideMessages, PageNativesReachTheRecordsAndAnswerThePage) {
    HSQUIRRELVM vm = ball->GetVM();
    EXPECT_EQ(CallScriptReadInt(vm, L"Colour"), ball->GetMemoryColourLevel());
    EXPECT_EQ(CallScriptReadInt(vm, L"Uploading"), 0);

    const std::wstring pairs = L"ver=4&click=" + std::to_wstring(100 + ::GetTickCount64() % 150) + L"&onside=1&test=0";
    CallScriptString(vm, L"NewClick", pairs);
    EXPECT_TRUE(HasRecord(" velm_ball_clicknew:4631 " + WideToUtf8(pairs) + "&memoryuse=&clickcolor=\n"));
}

TEST_F(OutsideMessages, TheWeatherPanelIsRefusedAValueThatCouldAddSwitches) {
    const struct {
        const wchar_t* cmd;
        int result;
    } cases[] = {
        {L"beijing", 0},
        {L"a b", 0},
        {L"a\" /uninstall", -1},
    };
    for (const auto& c : cases) {
        KPellixIpcCall call(L"KSmallGlidePad");
        call.SetString(L"cmd", c.cmd);
        call.SetInt(L"from", 2);
        EXPECT_EQ(call.Call(L"OpenBigWeatherPanel"), c.result) << WideToUtf8(c.cmd);
    }
    KPellixIpcCall none(L"KSmallGlidePad");
    EXPECT_EQ(none.Call(L"OpenVornPell"), 0) << "no text is an empty one";
}

TEST(DesktopOrganiser, CountsOnlyThisUsersOrganiser) {
    const uint32_t hash = HashStringTimes33(GetUserNameOrDefault().c_str());
    EXPECT_FALSE(KSmallGlidePad::IsPimvaleExist());
    {
        const UniqueHandle other(::CreateMutexW(nullptr, FALSE, OrganiserMutexName(hash + 1).c_str()));
        ASSERT_TRUE(other);
        EXPECT_FALSE(KSmallGlidePad::IsPimvaleExist()) << "another user's organiser";
    }
    const UniqueHandle own(::CreateMutexW(nullptr, FALSE, OrganiserMutexName(hash).c_str()));
    ASSERT_TRUE(own);
    EXPECT_TRUE(KSmallGlidePad::IsPimvaleExist());
}

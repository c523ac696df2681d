#include "common/module_path.h"
#include "common/pellix/k_pellix_params.h"
#include "common/reg_key.h"
#include "common/text.h"
#include "floattip/tips/k_startup_trash_warning_tip.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr wchar_t kSuiteKey[] = L"SOFTWARE\\Halvora\\Antivirus";
constexpr wchar_t kTimestamp[] = L"KStartupTrashWarningTipTimestamp";

// The tip's data files lie in the module's folder, which is this program's; each test leaves it
// as it found it.
class TrashTipFiles {
public:
    TrashTipFiles() : m_data(rz::test::TestProgramFolder() + L"data\\") {
        rz::CreateDirectoryTree(m_data);
        Remove();
    }
    ~TrashTipFiles() { Remove(); }
    [[nodiscard]] std::wstring Texts() const { return m_data + L"stuptswarntp.ini"; }
    [[nodiscard]] std::wstring AbTest() const { return m_data + L"kvelmabtest.ini"; }
    void WriteTexts(const std::wstring& text) const {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : text) bytes += {char(c & 0xFF), char(c >> 8)};
        ASSERT_TRUE(rz::test::WriteFileBytes(Texts(), bytes));
    }

private:
    void Remove() const {
        ::DeleteFileW(Texts().c_str());
        ::DeleteFileW(AbTest().c_str());
    }
    std::wstring m_data;
};

pellix::IParamBag* Param(const wchar_t* size) {
    pellix::IParamBag* bag = CreatePellixParamBag();
    bag->SetString(L"TrashSizeForUI", size);
    bag->SetString(L"CmdFmtForClean", L"/src:%d");
    bag->SetInt(L"ScanTime", 12);
    return bag;
}

class StartupTrashTip : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
    }

    // The tip as the manager shows it, its page ready.
    KStartupTrashWarningTip* Open(int timeout = 30) {
        auto* tip = new KStartupTrashWarningTip();
        tip->SetParam(Param(L"2.3GB"));
        pellix::IParamBag* config = CreatePellixParamBag();
        config->SetInt(L"timeout", timeout);
        tip->SetConfig(config);
        EXPECT_EQ(tip->Create(nullptr), 0);
        tip->Show(0, 0, 1);
        EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
        return tip;
    }
    static void Destroy(KStartupTrashWarningTip* tip) { static_cast<IKFloatTip*>(tip)->Destroy(); }
    // The page's button `native`, then the page's closing animation to its end.
    static void Click(KStartupTrashWarningTip* tip, const wchar_t* native) {
        rz::CallScript(tip->GetVM(), native);
        EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; })) << rz::WideToUtf8(native);
    }

    TrashTipFiles m_files;
};

TEST_F(StartupTrashTip, WithoutItsTextFileItShowsTheBuiltInTextsAndDrawsNoGroup) {
    KStartupTrashWarningTip* tip = Open();
    EXPECT_EQ(tip->TestType(), kStartupTrashBuiltInTest);
    EXPECT_EQ(tip->ShownText().preDescription, L"加速电脑，可清垃圾");
    EXPECT_EQ(tip->ShownText().sizeText, L"2.3GB");
    EXPECT_EQ(tip->Records().c.type, 41);
    EXPECT_FALSE(std::filesystem::exists(m_files.AbTest())) << "nothing is written to the A/B file";
    Destroy(tip);
}

TEST_F(StartupTrashTip, TheDrawnGroupIsKeptForLaterShows) {
    m_files.WriteTexts(
        L"[common]\r\nabtest=-1\r\n"
        L"[data0]\r\nanimimgfn=startup_trash_red_warning.png\r\npredescrip=甲\r\nbtntext=清\r\n"
        L"[data1]\r\nanimimgfn=startup_trash_vacuum_cleaner.png\r\npredescrip=乙\r\nbtntext=清\r\n");
    KStartupTrashWarningTip* first = Open();
    const int group = first->TestType();
    ASSERT_TRUE(group == 0 || group == 1) << group;
    EXPECT_EQ(first->ShownText().preDescription, group == 0 ? L"甲" : L"乙");
    EXPECT_EQ(int(::GetPrivateProfileIntW(L"startup_trash_warning_tip", L"result", -1, m_files.AbTest().c_str())),
              group);
    Destroy(first);
    for (int show = 0; show < 3; ++show) {
        KStartupTrashWarningTip* later = Open();
        EXPECT_EQ(later->TestType(), group);
        Destroy(later);
    }
    // A group that names no usable variant falls back to the built-in texts.
    ASSERT_TRUE(::WritePrivateProfileStringW(L"startup_trash_warning_tip", L"result", L"5", m_files.AbTest().c_str()));
    KStartupTrashWarningTip* stale = Open();
    EXPECT_EQ(stale->TestType(), kStartupTrashBuiltInTest);
    Destroy(stale);
}

TEST_F(StartupTrashTip, EachButtonReportsItsActionAndThePopCentresCode) {
    const struct {
        const wchar_t* native;
        int action;
        int closeReason;  // the pop centre's close code 1, 2 or 3
    } cases[] = {
        {L"OnBtnClose", kTrashActionClose, kSysOptClosedByButton},
        {L"CppClickBall", kTrashActionBall, kSysOptClosedByBall},
        {L"CppClickViewMore", kTrashActionViewMore, kSysOptClosedByMainButton},
        {L"CppClickSetBtn", kTrashActionSettings, kSysOptClosedByMainButton},
    };
    for (const auto& c : cases) {
        KStartupTrashWarningTip* tip = Open();
        EXPECT_EQ(tip->ReportAction(), kTrashActionShown);
        Click(tip, c.native);
        EXPECT_EQ(tip->ReportAction(), c.action) << rz::WideToUtf8(c.native);
        EXPECT_EQ(SysOptPopCloseCode(tip->UserCloseReason()), SysOptPopCloseCode(c.closeReason))
            << rz::WideToUtf8(c.native);
        Destroy(tip);
    }
}

TEST_F(StartupTrashTip, ThePagesLinksReachTheirButtons) {
    const struct {
        const wchar_t* action;
        int reportAction;
    } cases[] = {
        {L"clean", kTrashActionViewMore},
        {L"ball", kTrashActionBall},
        {L"cleanersettings", kTrashActionSettings},
    };
    for (const auto& c : cases) {
        KStartupTrashWarningTip* tip = Open();
        rz::CallScriptStringString(tip->GetVM(), L"UiAct", c.action, L"");
        EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; })) << rz::WideToUtf8(c.action);
        EXPECT_EQ(tip->ReportAction(), c.reportAction) << rz::WideToUtf8(c.action);
        Destroy(tip);
    }
}

TEST_F(StartupTrashTip, NotRecentlyStoresTheTimeInMilliseconds) {
    rz::test::RegistryScratch registry;
    ASSERT_TRUE(registry.CreateKey(HKEY_LOCAL_MACHINE, kSuiteKey));
    registry.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteKey, kTimestamp);
    KStartupTrashWarningTip* tip = Open();
    const int64_t before = StartupTrashTimestampNow();
    Click(tip, L"CppClickRecentNoRemindBtn");
    const int64_t after = StartupTrashTimestampNow();
    EXPECT_EQ(tip->ReportAction(), kTrashActionNotRecently);
    rz::KRegKey key;
    ASSERT_TRUE(key.OpenExisting(HKEY_LOCAL_MACHINE, kSuiteKey, KEY_QUERY_VALUE));
    int64_t stored = 0;
    DWORD type = 0;
    DWORD size = sizeof(stored);
    ASSERT_EQ(::RegQueryValueExW(key.Get(), kTimestamp, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_QWORD));
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, after);
    Destroy(tip);
}

TEST_F(StartupTrashTip, ATimeOutReportsTheShowAndCloseCodeThree) {
    KStartupTrashWarningTip* tip = Open(0);
    POINT placed{};
    ::GetCursorPos(&placed);
    ::SetCursorPos(placed.x + 40, placed.y + 40);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->IsCloseDue(); }));
    tip->RequestClose(kCloseReasonTimeout);
    tip->Close();
    EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; })) << "the card fades, then ends";
    EXPECT_EQ(tip->ReportAction(), kTrashActionShown);
    EXPECT_EQ(SysOptPopCloseCode(tip->UserCloseReason()), 3);
    ::SetCursorPos(placed.x, placed.y);
    Destroy(tip);
}

}  // namespace

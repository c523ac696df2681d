// Pushed content as a person copies it in: the sample packages below the suite's folder pop above
// the ball, each once, and their show records reach the report library once.
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "support/ball_on_screen.h"
#include "support/child_process.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_copy.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using rz::test::ChildProcess;
namespace fs = std::filesystem;

constexpr DWORD kHostStartMs = 60000;
constexpr DWORD kHostEndMs = 30000;
constexpr int kTipShown = 1;
constexpr int kTipClosed = 3;  // also: no such tip

int TipStatus(const wchar_t* name) {
    KPellixIpcCall call(L"KFloatTipMgr");
    call.SetString(L"tipname", name);
    return call.Call(L"GetTipStatus") == 0 ? call.GetInt(L"tipstatus", -1) : -1;
}

void CloseTip(const wchar_t* name) {
    KPellixIpcCall call(L"KFloatTipMgr");
    call.SetString(L"tipname", name);
    call.SetInt(L"reason", 0);
    (void)call.Call(L"CloseTip");
}

// The ball's rectangle, served once its page is ready.
using rz::test::BallRect;

bool SetEventNamed(const wchar_t* name) {
    const rz::UniqueHandle event(::OpenEventW(EVENT_MODIFY_STATE, FALSE, name));
    return event && ::SetEvent(event.get());
}

// Another process of the suite saying that the pop channel downloaded a rule of the scene.
bool SignalRuleDownloaded(int scene) {
    const std::wstring name = rz::Format(L"Global\\sceneid_%d_{CF8273AD-4659-4b17-B6DF-A2DD8E48B51F}_vortane", scene);
    return SetEventNamed(name.c_str());
}

// The groups the pushed cards have shown, kept for the user; a test starts and ends without them.
void ForgetShownGroups() {
    HKEY classes = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{41646D21-64F6-4fee-8FC6-AA90BEF57CF6}", 0,
                        KEY_ALL_ACCESS | KEY_WOW64_32KEY, &classes) != ERROR_SUCCESS)
        return;
    ::RegDeleteTreeW(classes, L"CommonPopHistory");
    ::RegCloseKey(classes);
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class PushedContent : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetShownGroups();
        // The new-function tip keeps quiet for a while after the user's "do not remind".
        m_registry.Remove(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\Antivirus", L"KGlidepadRcmdTipTimestamp");
        m_recordsBefore = rz::test::ReadFileBytes(telvo::RecordFilePath()).size();
        ASSERT_TRUE(e2e::CopySuiteWithout(rz::test::SuiteFolder(), m_suite.path(), {}));
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", m_suite.path()));
        // As the README says: the samples' vesko folder over the suite's.
        const fs::path suite(m_suite.path());
        // The runtime's copy refuses a folder that is there already.
        fs::remove_all(suite / L"vesko");
        fs::copy(suite / L"samples" / L"vesko", suite / L"vesko", fs::copy_options::recursive);
        // The pushes come when the test asks, not on their own.
        m_suite.Put(L"ressrc\\chs\\push_msg_cfg.ini", "[debug]\r\nfirst_period=600000\r\nrequest_period=600000\r\n");
        for (const wchar_t* scene : {L"202", L"203"}) {
            m_suite.Put(std::wstring(L"ressrc\\chs\\push_msg_") + scene + L"_cfg.ini",
                        "[period]\r\nfirst_period=600000\r\nrequest_period=600000\r\n");
        }
        m_host = std::make_unique<ChildProcess>(L"\"" + m_suite.path() + L"ombrel.exe\"");
        ASSERT_TRUE(m_host->WaitForOutput("ombrel: module started", kHostStartMs)) << m_host->Output();
        ASSERT_TRUE(rz::test::WaitFor([] { return BallRect().right > 0; }));
    }
    void TearDown() override {
        if (m_host) {
            ChildProcess stop(L"\"" + m_suite.path() + L"suitectl.exe\" stop");
            EXPECT_EQ(stop.WaitForExit(kHostEndMs), 0) << stop.Output();
            EXPECT_EQ(m_host->WaitForExit(kHostEndMs), 0) << m_host->Output();
        }
        ForgetShownGroups();
    }

    rz::test::ScratchFolder m_suite;
    rz::test::RegistryScratch m_registry;
    std::unique_ptr<ChildProcess> m_host;
    size_t m_recordsBefore = 0;

    // The report records written since the test began.
    [[nodiscard]] std::string NewRecords() const {
        const std::string records = rz::test::ReadFileBytes(telvo::RecordFilePath());
        return records.size() > m_recordsBefore ? records.substr(m_recordsBefore) : std::string();
    }
};

TEST_F(PushedContent, EachSamplePopsOnceAboveTheBall) {
    // Any process of the suite may ask for a news pass now; while no news tip is on its way, a pass
    // that something held back is asked for again.
    int refreshes = 0;
    ASSERT_TRUE(rz::test::WaitFor([&] {
        if (refreshes++ % 50 == 0 && TipStatus(L"push_msg_tip") == kTipClosed) {
            EXPECT_TRUE(SetEventNamed(L"Global\\0B06E338-783B-F0E3-1F9F-EC5808A3B0FC_refresh_push_news"));
        }
        return TipStatus(L"push_msg_tip") == kTipShown;
    }));
    const std::wstring history = m_suite / L"ressrc\\chs\\push_msg_history.ini";
    EXPECT_TRUE(rz::test::WaitFor(
        [&] { return rz::test::ReadFileBytes(history).find("popgroup0=710002") != std::string::npos; }));
    CloseTip(L"push_msg_tip");
    ASSERT_TRUE(rz::test::WaitFor([] { return TipStatus(L"push_msg_tip") != kTipShown; }));

    // A recommendation waits until nothing else is on screen; each rule download wakes it.
    const struct {
        int scene;
        const wchar_t* tip;
        const char* group;
    } recommendations[] = {{202, L"push_msg_rcmd_tip", "popgroup0=710202"},
                           {203, L"glide_pad_rcmd_tip", "popgroup0=710203"}};
    for (const auto& r : recommendations) {
        int polls = 0;
        ASSERT_TRUE(rz::test::WaitFor([&] {
            if (polls++ % 50 == 0 && TipStatus(r.tip) == kTipClosed) (void)SignalRuleDownloaded(r.scene);
            return TipStatus(r.tip) == kTipShown;
        })) << r.scene;
        const std::wstring sceneHistory = m_suite / rz::Format(L"data\\rcmdv2sp01\\push_msg_%d_history.ini", r.scene);
        EXPECT_TRUE(rz::test::WaitFor([&] {
            return rz::test::ReadFileBytes(sceneHistory).find(r.group) != std::string::npos;
        })) << r.scene;
        CloseTip(r.tip);
        ASSERT_TRUE(rz::test::WaitFor([&] { return TipStatus(r.tip) != kTipShown; })) << r.scene;
    }

    const std::string shown = " velm_vortane_show:5678 sence=2&ruleid=810002&contentid=910002&showed=1&";
    EXPECT_TRUE(rz::test::WaitFor([&] { return Occurrences(NewRecords(), shown) >= 1; }));
    EXPECT_EQ(Occurrences(NewRecords(), shown), 1u) << NewRecords();
}

}  // namespace

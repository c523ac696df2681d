// The host stand-in running the built module from the suite folder, and from copies of it that
// lack the engine, the messaging library or every stand-in.
#include "common/ball_commands.h"
#include "common/pop/k_hot_pop_news_reader.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "suite/ombrel.h"
#include "support/child_process.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_copy.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

namespace {

using rz::test::ChildProcess;

constexpr DWORD kHostStartMs = 60000;
constexpr DWORD kHostEndMs = 30000;
constexpr WPARAM kShowSettingWritten = 0x40000;

// The host's window, once its process has made it.
HWND HostWindowOf(DWORD processId) {
    HWND found = nullptr;
    (void)rz::test::WaitFor([&] {
        for (HWND window = ::FindWindowW(suite::kOmbrelWindowClass, nullptr); window;
             window = ::FindWindowExW(nullptr, window, suite::kOmbrelWindowClass, nullptr)) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == processId) found = window;
        }
        return found != nullptr;
    });
    return found;
}

// The thread counts that the host reports once it has unloaded the module.
bool ReportedThreads(const std::string& output, int& before, int& after) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex("threads before the module (\\d+), after it (\\d+)")))
        return false;
    before = std::stoi(match[1]);
    after = std::stoi(match[2]);
    return true;
}

// A top-level window of this process that hears the suite's broadcasts.
class BroadcastEar {
public:
    BroadcastEar() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &Proc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"E2eBroadcastEar";
        ::RegisterClassW(&windowClass);
        m_window = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"E2eBroadcastEar", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                     nullptr, nullptr);
        s_heard = 0;
    }
    ~BroadcastEar() { ::DestroyWindow(m_window); }
    // Serves this thread's messages until the show-setting command arrived.
    bool HeardShowCommand() {
        return rz::test::WaitFor([] {
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
            return s_heard > 0;
        });
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == g_uMsgGlidePadCommand && wParam == 2) ++s_heard;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    static inline int s_heard = 0;
    HWND m_window = nullptr;
};

TEST(TrayHost, RunsTheModuleRelaysTheShowSettingPassesCommandsAndStopsOnRequest) {
    // A copy, so that the settings the module keeps in its folder start from nothing.
    rz::test::ScratchFolder copy;
    ASSERT_TRUE(e2e::CopySuiteWithout(rz::test::SuiteFolder(), copy.path(), {}));
    const std::wstring suite = copy.path();
    rz::test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", suite));
    BroadcastEar ear;
    // The headlines offered by earlier runs in this prefix are forgotten.
    ::DeleteFileW((GetHotPopFolder() + L"news_reader_record.xml").c_str());
    ChildProcess host(L"\"" + suite + L"ombrel.exe\"");
    ASSERT_TRUE(host.WaitForOutput("ombrel: module started", kHostStartMs)) << host.Output();
    const DWORD hostId = ::GetProcessId(host.Handle());
    EXPECT_TRUE(rz::test::WaitFor([&] { return e2e::VisibleWindowsOf(hostId).size() == 1; }))
        << "the ball's window did not show";
    // The sample hot-pop package lies where the mini-site program leaves it, stamped fresh; the host
    // places it while the ball comes up.
    HotPopNews headline;
    EXPECT_TRUE(rz::test::WaitFor([&] { return KHotPopNewsReader().Load(headline) == KHotPopNewsReader::kChosen; }));
    EXPECT_EQ(headline.title.rfind(L"示例新闻", 0), 0u) << rz::WideToUtf8(headline.title);
    EXPECT_EQ(headline.link.rfind(L"https://", 0), 0u);

    const HWND hostWindow = HostWindowOf(hostId);
    ASSERT_NE(hostWindow, nullptr);
    ::PostMessageW(hostWindow, g_uMsgGlidePadCheckLoad, kShowSettingWritten, 0);
    EXPECT_TRUE(ear.HeardShowCommand());
    // The ball follows its show setting, written anywhere in the suite, through the host.
    rz::WriteBallShowSetting(0);
    EXPECT_TRUE(rz::test::WaitFor([&] { return e2e::VisibleWindowsOf(hostId).empty(); }));
    rz::WriteBallShowSetting(1);
    EXPECT_TRUE(rz::test::WaitFor([&] { return e2e::VisibleWindowsOf(hostId).size() == 1; }));

    // The text goes without a terminator, and arrives whole.
    ChildProcess command(L"\"" + suite + L"suitectl.exe\" command \"/toglidepad /nettab 网速\"");
    EXPECT_EQ(command.WaitForExit(kHostEndMs), 0) << command.Output();
    EXPECT_TRUE(host.WaitForOutput("ombrel: command for the module: /toglidepad /nettab 网速\n", kHostEndMs))
        << host.Output();
    // Other data is refused; a terminator ends the text.
    const struct {
        const char* what;
        ULONG_PTR tag;
        std::wstring text;
        DWORD bytes;
        bool taken;
    } sends[] = {
        {"another tag", 7, L"/x", 4, false},
        {"half a character", suite::kOmbrelCommandString, L"/x", 3, false},
        {"a terminator inside", suite::kOmbrelCommandString, std::wstring(L"/ab\0cd", 6), 12, true},
    };
    for (const auto& c : sends) {
        COPYDATASTRUCT data = {c.tag, c.bytes, const_cast<wchar_t*>(c.text.data())};
        EXPECT_EQ(::SendMessageW(hostWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) != 0, c.taken) << c.what;
    }
    EXPECT_TRUE(host.WaitForOutput("ombrel: command for the module: /ab\n", kHostEndMs)) << host.Output();

    ChildProcess stop(L"\"" + suite + L"suitectl.exe\" stop");
    EXPECT_EQ(stop.WaitForExit(kHostEndMs), 0) << stop.Output();
    EXPECT_EQ(host.WaitForExit(kHostEndMs), 0);
    EXPECT_NE(host.Output().find("ombrel: module stopped in"), std::string::npos) << host.Output();
}

TEST(TrayHost, RegistersItsFolderOnTheFirstStartOnly) {
    rz::test::ScratchFolder copy;
    ASSERT_TRUE(e2e::CopySuiteWithout(rz::test::SuiteFolder(), copy.path(), {}));
    const std::wstring suite = copy.path();
    rz::test::RegistryScratch registry;
    registry.Remove(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath");
    registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath");
    {
        ChildProcess host(L"\"" + suite + L"ombrel.exe\"");
        ASSERT_TRUE(host.WaitForOutput("ombrel: module", kHostStartMs)) << host.Output();
        EXPECT_EQ(rz::GetSuiteInstallDir(), suite);
        ::PostMessageW(HostWindowOf(::GetProcessId(host.Handle())), WM_CLOSE, 0, 0);
        EXPECT_EQ(host.WaitForExit(kHostEndMs), 0);
    }
    // An installed suite keeps its own folder.
    rz::test::ScratchFolder elsewhere;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", elsewhere.path()));
    ChildProcess host(L"\"" + suite + L"ombrel.exe\"");
    ASSERT_TRUE(host.WaitForOutput("ombrel: module", kHostStartMs)) << host.Output();
    EXPECT_EQ(rz::GetSuiteInstallDir(), elsewhere.path());
    ::PostMessageW(HostWindowOf(::GetProcessId(host.Handle())), WM_CLOSE, 0, 0);
    EXPECT_EQ(host.WaitForExit(kHostEndMs), 0);
}

// Every program and library of the suite folder but the host and the module, the folder of the
// software library included.
std::vector<std::wstring> EveryStandIn(const std::wstring& suite) {
    std::vector<std::wstring> names = {L"security"};
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(suite))) {
        const std::wstring name = entry.path().filename().wstring();
        const std::wstring extension = rz::LowerCase(entry.path().extension().wstring());
        if ((extension == L".dll" || extension == L".exe") && name != L"ombrel.exe" && name != L"kglidepad.dll")
            names.push_back(name);
    }
    return names;
}

TEST(TrayHost, RunsTheModuleWithPartsOfTheSuiteMissing) {
    const std::wstring suite = rz::test::SuiteFolder();
    const struct {
        const char* what;
        std::vector<std::wstring> leftOut;
        bool messagingThere;
    } cases[] = {
        {"no engine", {L"sorvane.dll"}, true},
        {"no messaging library", {L"pellix.dll"}, false},
        {"no stand-in", EveryStandIn(suite), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rz::test::ScratchFolder copy;
        ASSERT_TRUE(e2e::CopySuiteWithout(suite, copy.path(), c.leftOut));
        rz::test::RegistryScratch registry;
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", copy.path()));
        ChildProcess host(L"\"" + copy.path() + L"ombrel.exe\"");
        ASSERT_TRUE(host.WaitForOutput("ombrel: module started", kHostStartMs)) << host.Output();
        const HWND hostWindow = HostWindowOf(::GetProcessId(host.Handle()));
        ASSERT_NE(hostWindow, nullptr);
        ::PostMessageW(hostWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(host.WaitForExit(kHostEndMs), 0) << host.Output();
        int before = 0, after = 0;
        ASSERT_TRUE(ReportedThreads(host.Output(), before, after)) << host.Output();
        // The messaging library keeps its event threads for the life of the process; without it
        // the host has exactly the threads it had before the module.
        if (!c.messagingThere) {
            EXPECT_EQ(after, before) << host.Output();
        }
    }
}

}  // namespace

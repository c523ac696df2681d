// The built module, loaded into this process as the tray host loads it: its one export, its plug-in
// object, and a start and stop that show the ball and leave no thread of the module behind.
#include "common/bundle.h"
#include "common/handle.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/settings_store.h"
#include "suite/navigate.h"
#include "suite/tray_plugin.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_copy.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using GetClassObject = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);
constexpr GUID kNoClass = {};
constexpr GUID kOtherInterface = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

struct NoEvents {
    int32_t OnEvent(const wchar_t*, pellix::IParamBag*, int32_t) { return 0; }
};

class LoadedModule : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy, so that the settings the module keeps in its folder start from nothing.
        ASSERT_FALSE(rz::test::SuiteFolder().empty());
        ASSERT_TRUE(e2e::CopySuiteWithout(rz::test::SuiteFolder(), m_suite.path(), {}));
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", m_suite.path()));
        // The messaging library keeps an event endpoint for the life of the process once anything
        // listens; a host that uses it has those threads already, so they are not the module's.
        NoEvents listener;
        ASSERT_TRUE(SubscribeIpcEvent(L"E2eWarmUp", &listener, &NoEvents::OnEvent));
        UnsubscribeIpcEvent(L"E2eWarmUp", &listener, &NoEvents::OnEvent);
        m_threadsBefore = e2e::CountOwnThreads();
        m_module.reset(::LoadLibraryW((m_suite.path() + L"kglidepad.dll").c_str()));
        ASSERT_TRUE(m_module);
        m_getClassObject = reinterpret_cast<GetClassObject>(
            reinterpret_cast<void*>(::GetProcAddress(m_module.get(), "DllGetClassObject")));
        ASSERT_NE(m_getClassObject, nullptr);
    }

    void* Ask(const GUID& interfaceId, HRESULT* result = nullptr) {
        void* object = reinterpret_cast<void*>(1);
        const HRESULT answer = m_getClassObject(kNoClass, interfaceId, &object);
        if (result) *result = answer;
        return object;
    }

    rz::test::ScratchFolder m_suite;
    rz::test::RegistryScratch m_registry;
    int m_threadsBefore = 0;
    rz::UniqueModule m_module;
    GetClassObject m_getClassObject = nullptr;
};

TEST_F(LoadedModule, StartsShowsTheBallAndStopsLeavingNoThread) {
    // Another interface id still makes the object, and answers nothing.
    HRESULT result = S_OK;
    EXPECT_EQ(Ask(kOtherInterface, &result), nullptr);
    EXPECT_EQ(result, E_NOTIMPL);
    auto* plugin = static_cast<suite::ITrayPlugin*>(Ask(suite::ITrayPlugin::kId, &result));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(result, S_OK);
    auto* navigate = static_cast<suite::INavigate*>(Ask(suite::INavigate::kId, &result));
    ASSERT_NE(navigate, nullptr);
    EXPECT_EQ(result, S_OK);
    // Two interfaces of one object, the tray plug-in first.
    EXPECT_EQ(static_cast<void*>(plugin), Ask(suite::ITrayPlugin::kId));
    EXPECT_NE(static_cast<void*>(navigate), static_cast<void*>(plugin));

    rz::KBundle in, out;
    EXPECT_EQ(navigate->Navigate(nullptr, &out, nullptr), -1);
    EXPECT_EQ(navigate->Navigate(&in, nullptr, nullptr), -1);
    in.PutString(L"#func#", L"KExactTime");
    EXPECT_EQ(navigate->Navigate(&in, &out, nullptr), 0);
    const auto now = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    EXPECT_NEAR(out.GetInt(L"time", 0), now, 5);
    in.PutString(L"#func#", L"NoSuchManager");
    rz::KBundle untouched;
    EXPECT_EQ(navigate->Navigate(&in, &untouched, nullptr), 0);
    EXPECT_FALSE(untouched.HasKey(L"obj"));
    in.PutString(L"#func#", L"KWndComboMgr");
    EXPECT_EQ(navigate->Navigate(&in, &out, nullptr), 0);
    EXPECT_NE(out.GetPtr(L"obj"), nullptr);

    plugin->Start(12345);
    plugin->Execute(nullptr);
    EXPECT_TRUE(rz::test::WaitFor([] { return !e2e::VisibleWindowsOf(::GetCurrentProcessId()).empty(); }))
        << "the ball's window did not show";
    EXPECT_EQ(plugin->Stop(), 0);
    EXPECT_TRUE(e2e::VisibleWindowsOf(::GetCurrentProcessId()).empty());
    EXPECT_EQ(plugin->Release(), 0);

    // Released: no second object.
    EXPECT_EQ(Ask(suite::ITrayPlugin::kId, &result), nullptr);
    EXPECT_EQ(result, E_NOTIMPL);
    EXPECT_EQ(Ask(suite::INavigate::kId), nullptr);

    m_module.reset();
    // A thread that has been told to end may take a moment to be gone from the list.
    EXPECT_TRUE(rz::test::WaitFor([&] { return e2e::CountOwnThreads() == m_threadsBefore; }))
        << e2e::CountOwnThreads() << " threads, " << m_threadsBefore << " before the module";
}

}  // namespace

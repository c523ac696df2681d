#include "common/handle.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/pellix_event_wrap.h"
#include "glidepad/k_no_interrupt.h"
#include "glidepad/k_no_interrupt_def.h"
#include "glidepad/k_set_thread_priority.h"
#include "support/registry_scratch.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace rz;
using rz::test::WaitFor;

namespace {

// Records the notices it hears.
class Listener : public KNoInterruptDef::KNoInterruptNotify {
public:
    void OnNoInterruptNotify(int noint, int fullscreen, int playgame,
                             const std::vector<GameWindowRecord>& windows) override {
        const std::lock_guard lock(m_lock);
        m_values = {noint, fullscreen, playgame};
        m_windows = windows;
        ++m_count;
    }
    [[nodiscard]] int Count() const {
        const std::lock_guard lock(m_lock);
        return m_count;
    }
    [[nodiscard]] std::vector<int> Values() const {
        const std::lock_guard lock(m_lock);
        return m_values;
    }
    [[nodiscard]] std::vector<GameWindowRecord> Windows() const {
        const std::lock_guard lock(m_lock);
        return m_windows;
    }

private:
    mutable std::mutex m_lock;
    std::vector<int> m_values;
    std::vector<GameWindowRecord> m_windows;
    int m_count = 0;
};

}  // namespace

TEST(NoInterrupt, FollowsBothEventsOfTheSuite) {
    std::unique_ptr<INoInterrupt> mode;
    CreateNoInterrupt(mode);
    ASSERT_TRUE(mode);
    ASSERT_EQ(mode->ResetManual(), 1);
    EXPECT_FALSE(mode->IsNoInterrupt());

    EXPECT_EQ(mode->SetAuto(), 1);
    EXPECT_TRUE(mode->IsNoInterrupt()) << "automatic alone";
    EXPECT_EQ(mode->ResetAuto(), 1);
    EXPECT_FALSE(mode->IsNoInterrupt());

    EXPECT_EQ(mode->SetManual(), 1);
    EXPECT_EQ(mode->SetAuto(), 1);
    EXPECT_TRUE(mode->IsNoInterrupt());
    EXPECT_EQ(mode->ResetManual(), 1);
    EXPECT_FALSE(mode->IsNoInterrupt()) << "a manual reset ends automatic no-interrupt too";

    // Another process sees the same events: here, by their names.
    UniqueHandle automatic(::OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, kAutoNoInterruptEvent));
    ASSERT_TRUE(automatic);
    ::SetEvent(automatic.get());
    EXPECT_TRUE(KNoInterrupt().IsNoInterrupt());
    ::ResetEvent(automatic.get());
    // A second holder finds the same events, still not signalled.
    std::unique_ptr<INoInterrupt> second;
    CreateNoInterrupt(second);
    EXPECT_FALSE(second->IsNoInterrupt());
}

TEST(NoInterrupt, KeepsActionFlagsInTheRegistry) {
    const struct {
        int id;
        bool stored;
        DWORD value, expected;
    } cases[] = {
        {100, false, 0, 1},       {5, false, 0, 0},  {100, true, 0xFFFFFFFF, 1},
        {5, true, 0xFFFFFFFF, 0}, {100, true, 0, 0}, {5, true, 7, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActionFlagValue(c.id, c.stored, c.value), c.expected) << c.id << c.stored << c.value;
    }

    test::RegistryScratch scratch;
    KNoInterrupt mode;
    EXPECT_EQ(mode.GetActionFlag(100), 1u);
    EXPECT_EQ(mode.GetActionFlag(5), 0u);
    ASSERT_TRUE(scratch.CreateKey(HKEY_LOCAL_MACHINE, kNoInterruptActionKey));
    scratch.AdoptValue(HKEY_LOCAL_MACHINE, kNoInterruptActionKey, L"action5");
    scratch.AdoptValue(HKEY_LOCAL_MACHINE, kNoInterruptActionKey, L"action100");
    EXPECT_TRUE(mode.SetActionFlag(5));
    EXPECT_EQ(mode.GetActionFlag(5), 1u);
    EXPECT_TRUE(mode.ClearActionFlag(100));
    EXPECT_EQ(mode.GetActionFlag(100), 0u);
    ASSERT_TRUE(scratch.SetDword(HKEY_LOCAL_MACHINE, kNoInterruptActionKey, L"action100", 0xFFFFFFFF));
    EXPECT_EQ(mode.GetActionFlag(100), 1u);
}

TEST(NoInterrupt, HearsTheDetectionServicesNotice) {
    ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
    Listener listener;
    ASSERT_TRUE(SubscribeIpcEvent<KNoInterruptDef::KNoInterruptNotify>(
        KNoInterruptDef::kNoInterruptNotice, &listener, &KNoInterruptDef::KNoInterruptNotify::OnIpcEvent));

    KPellixIpcCall notice(nullptr);
    notice.SetInt(L"noint", 1);
    notice.SetInt(L"fullscreen", 1);
    notice.SetInt(L"playgame", 1);
    const std::vector<GameWindowRecord> windows = {{12, L"C:\\Games\\g.exe", 3, 30, L"g", 1, 1}};
    WriteGameWindowList(notice.Input(), windows);
    ASSERT_EQ(notice.Fire(KNoInterruptDef::kNoInterruptNotice), 0);
    ASSERT_TRUE(WaitFor([&] { return listener.Count() == 1; }));
    EXPECT_EQ(listener.Values(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(listener.Windows(), windows);

    // Values of another type and a list whose first pid is 0 read as nothing.
    notice.SetString(L"noint", L"1");
    notice.SetInt(L"pid0", 0);
    notice.SetInt(L"pid1", 4);
    ASSERT_EQ(notice.Fire(KNoInterruptDef::kNoInterruptNotice), 0);
    ASSERT_TRUE(WaitFor([&] { return listener.Count() == 2; }));
    EXPECT_EQ(listener.Values(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(listener.Windows().empty());

    EXPECT_EQ(listener.OnIpcEvent(KNoInterruptDef::kNoInterruptNotice, nullptr, 0), 0);
    EXPECT_EQ(listener.Count(), 2) << "a notice without a bag is not passed on";
    UnsubscribeIpcEvent<KNoInterruptDef::KNoInterruptNotify>(KNoInterruptDef::kNoInterruptNotice, &listener,
                                                             &KNoInterruptDef::KNoInterruptNotify::OnIpcEvent);
}

TEST(NoInterrupt, RestoresARaisedThreadPriorityOnce) {
    std::thread([] {
        KSetThreadPriority priority;
        priority.RestoreNormal();
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
        priority.RestoreNormal();
        EXPECT_EQ(::GetThreadPriority(::GetCurrentThread()), THREAD_PRIORITY_HIGHEST) << "not marked raised";
        priority.MarkRaised();
        priority.RestoreNormal();
        EXPECT_EQ(::GetThreadPriority(::GetCurrentThread()), THREAD_PRIORITY_NORMAL);
        EXPECT_FALSE(priority.Raised());
    }).join();
}

#include "common/asyn_task_mgr.h"
#include "common/class_object_loader.h"
#include "common/event.h"
#include "common/module_holder.h"
#include "common/module_path.h"
#include "common/thread_handle.h"

#include <gtest/gtest.h>

#include <process.h>
#include <atomic>

using namespace rz;

namespace {

// What the tasks of one test did.
struct TaskLog {
    std::atomic<int> runs{0}, stops{0}, releases{0};
    std::atomic<DWORD> runThread{0};
};

// Runs until it is stopped, or at once when `blocking` is false.
class GatedTask : public KAsynTaskEmpty {
public:
    GatedTask(TaskLog& log, bool blocking) : m_log(log) {
        m_gate.Create(nullptr, true);
        if (!blocking) m_gate.Set();
    }
    int Run() override {
        m_log.runThread = ::GetCurrentThreadId();
        m_gate.Wait(INFINITE);
        ++m_log.runs;
        return 0;
    }
    int Stop() override {
        ++m_log.stops;
        return m_gate.Set();
    }
    // Lets a blocking task end without a stop.
    void Open() { m_gate.Set(); }
    void Release() override {
        ++m_log.releases;
        delete this;
    }

private:
    TaskLog& m_log;
    KEvent m_gate;
};

// Polls `done` until it holds or ten seconds have passed.
template <typename Condition>
bool WaitFor(Condition done) {
    for (const ULONGLONG end = ::GetTickCount64() + 10000; ::GetTickCount64() < end;) {
        if (done()) return true;
        ::Sleep(1);
    }
    return done();
}

unsigned __stdcall WaitForGate(void* gate) { return static_cast<KEvent*>(gate)->Wait(INFINITE) ? 0 : 1; }

std::wstring FixturePath() { return GetModuleDir(nullptr) + L"fixture_library.dll"; }

}  // namespace

TEST(AsynTaskMgr, ReapsEndedTasksWhenTheNextIsAdded) {
    TaskLog log;
    KAsynTaskMgr manager;
    // All three run until each was added, so that no add reaps one of them early.
    GatedTask* tasks[3];
    KAsynTaskItem* quick[3];
    for (int i = 0; i < 3; ++i) quick[i] = manager.AddTask(tasks[i] = new GatedTask(log, true));
    for (auto* task : tasks) task->Open();
    for (auto* item : quick) ASSERT_TRUE(WaitFor([item] { return !item->IsRunning(); }));
    EXPECT_EQ(log.runs, 3);
    EXPECT_NE(log.runThread, ::GetCurrentThreadId());
    EXPECT_EQ(log.releases, 0);

    KAsynTaskItem* blocked = manager.AddTask(new GatedTask(log, true));
    EXPECT_EQ(manager.ItemCount(), 1u);
    EXPECT_EQ(log.stops, 3);
    EXPECT_EQ(log.releases, 3);
    EXPECT_TRUE(blocked->IsRunning());

    // Clear stops the blocked task and waits for it before releasing it.
    manager.Clear();
    EXPECT_EQ(manager.ItemCount(), 0u);
    EXPECT_EQ(log.runs, 4);
    EXPECT_EQ(log.releases, 4);
    EXPECT_EQ(manager.AddTask(nullptr), nullptr);
}

TEST(AsynTaskMgr, DestructionWaitsForRunningTasks) {
    TaskLog log;
    {
        KAsynTaskMgr manager;
        for (int i = 0; i < 3; ++i) manager.AddTask(new GatedTask(log, true));
        EXPECT_EQ(manager.ItemCount(), 3u);
    }
    EXPECT_EQ(log.stops, 3);
    EXPECT_EQ(log.runs, 3);
    EXPECT_EQ(log.releases, 3);
}

TEST(KEvent, ReportsFailureWithoutAHandle) {
    KEvent event;
    EXPECT_EQ(event.Set(), -1);
    EXPECT_EQ(event.Reset(), -1);
    EXPECT_FALSE(event.Wait(0));
    EXPECT_FALSE(event.Open(L"Local\\kgp-no-such-event"));

    // A name held by another kind of object cannot become an event.
    UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, L"Local\\kgp-event-test-mutex"));
    ASSERT_TRUE(mutex);
    EXPECT_FALSE(event.Create(L"Local\\kgp-event-test-mutex", true));
    EXPECT_EQ(event.Set(), -1);
}

TEST(KEvent, SignalsAcrossObjectsOfOneName) {
    const struct {
        bool manualReset;
        bool staysSet;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        const wchar_t* name = c.manualReset ? L"Local\\kgp-event-manual" : L"Local\\kgp-event-auto";
        KEvent first, second, opened;
        ASSERT_TRUE(first.Create(name, c.manualReset));
        ASSERT_TRUE(second.Create(name, c.manualReset));
        ASSERT_TRUE(opened.Open(name));
        EXPECT_FALSE(opened.Wait(0));
        EXPECT_EQ(second.Set(), 0);
        EXPECT_TRUE(first.Wait(0));
        EXPECT_EQ(opened.Wait(0), c.staysSet) << c.manualReset;
        EXPECT_EQ(first.Reset(), 0);
        EXPECT_FALSE(opened.Wait(0));
    }
}

TEST(KEvent, WaitsForEitherOfTwo) {
    KEvent mine, other, none;
    ASSERT_TRUE(mine.Create(nullptr, true));
    ASSERT_TRUE(other.Create(nullptr, true));
    EXPECT_EQ(mine.WaitEither(other, 0), -1);
    other.Set();
    EXPECT_EQ(mine.WaitEither(other, 0), 1);
    mine.Set();
    EXPECT_EQ(mine.WaitEither(other, 0), 0);
    EXPECT_EQ(mine.WaitEither(none, 0), -2);
    EXPECT_EQ(none.WaitEither(other, 0), -2);
}

TEST(KThreadHandle, TellsARunningThreadFromAnEndedOne) {
    KEvent gate;
    ASSERT_TRUE(gate.Create(nullptr, true));
    UniqueHandle thread(reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &WaitForGate, &gate, 0, nullptr)));
    ASSERT_TRUE(thread);
    EXPECT_TRUE(KThreadHandle::IsRunning(thread.get()));
    EXPECT_FALSE(KThreadHandle::Wait(thread.get(), 0));
    gate.Set();
    EXPECT_TRUE(KThreadHandle::Wait(thread.get(), INFINITE));
    EXPECT_FALSE(KThreadHandle::IsRunning(thread.get()));
    KThreadHandle::Close(thread);
    EXPECT_FALSE(thread);
    EXPECT_FALSE(KThreadHandle::IsRunning(nullptr));
    EXPECT_FALSE(KThreadHandle::Wait(nullptr, 0));
}

TEST(KModuleHolder, KeepsItsLibraryLoaded) {
    const std::wstring path = FixturePath();
    {
        KModuleHolder holder;
        ASSERT_TRUE(holder.Load(path.c_str()));
        EXPECT_EQ(holder.path(), path);
        EXPECT_NE(holder.GetProc("FixtureReleaseCount"), nullptr);
        holder.Free();
        EXPECT_EQ(holder.get(), nullptr);
    }
    EXPECT_NE(::GetModuleHandleW(path.c_str()), nullptr);
    KModuleHolder missing;
    EXPECT_FALSE(missing.Load((GetModuleDir(nullptr) + L"no_such_library.dll").c_str()));
    EXPECT_EQ(missing.GetProc("DllGetClassObject"), nullptr);
}

TEST(KClassObjectLoader, HandsItsInputToTheClassObjectAndReleasesIt) {
    const std::wstring path = FixturePath();
    KModuleHolder fixture;
    ASSERT_TRUE(fixture.Load(path.c_str()));
    const auto releases =
        reinterpret_cast<long(__stdcall*)()>(reinterpret_cast<void*>(fixture.GetProc("FixtureReleaseCount")));
    ASSERT_NE(releases, nullptr);
    const long before = releases();

    KClassObjectLoader loader;
    int calls = 0;
    ASSERT_TRUE(loader.Load(path.c_str(), &calls));
    EXPECT_EQ(calls, 1);
    EXPECT_NE(loader.object(), nullptr);
    EXPECT_TRUE(loader.Release());
    EXPECT_EQ(loader.object(), nullptr);
    EXPECT_EQ(releases(), before + 1);

    // The class object refuses a null input: what was obtained is released again.
    EXPECT_FALSE(loader.Load(path.c_str(), nullptr));
    EXPECT_EQ(loader.object(), nullptr);
    EXPECT_EQ(releases(), before + 2);

    // A library without the export, and no library at all.
    EXPECT_FALSE(loader.Load(L"kernel32.dll", &calls));
    EXPECT_EQ(loader.object(), nullptr);
    EXPECT_FALSE(loader.Load((GetModuleDir(nullptr) + L"no_such_library.dll").c_str(), &calls));
    EXPECT_EQ(calls, 1);
}

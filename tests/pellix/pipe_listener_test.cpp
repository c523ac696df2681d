// Listeners of one process share an accepting thread, which ends with the last of them.
#include "pellix/pipe_listener.h"
#include "common/handle.h"
#include "pellix/names.h"
#include "pellix/pipe_security.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

int ThreadsOfThisProcess() {
    rz::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot.get(), &entry); more; more = ::Thread32Next(snapshot.get(), &entry))
        count += entry.th32OwnerProcessID == ::GetCurrentProcessId();
    return count;
}

// A client of `pipeName`, kept open so that the listener sees it connected; invalid when no
// instance took it.
rz::UniqueFile Connect(const std::wstring& pipeName) {
    for (int tries = 0; tries < 100; ++tries) {
        if (::WaitNamedPipeW(pipeName.c_str(), 5000)) {
            rz::UniqueFile client(
                ::CreateFileW(pipeName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            if (client) return client;
        }
    }
    return {};
}

bool WaitFor(const std::function<bool()>& done) {
    const ULONGLONG end = ::GetTickCount64() + 30000;
    while (!done()) {
        if (::GetTickCount64() > end) return false;
        ::Sleep(10);
    }
    return true;
}

TEST(PipeListener, ManyListenersShareOneThreadThatEndsWithTheLast) {
    const int before = ThreadsOfThisProcess();
    constexpr int kListeners = 70;  // more than one thread can wait for
    std::atomic<int> served{0};
    std::vector<std::wstring> names;
    std::vector<std::unique_ptr<pellix::PipeListener>> listeners;
    for (int i = 0; i < kListeners; ++i) {
        names.push_back(pellix::ObjectPipeName(pellix::CurrentUserSid(), L"PellixShared." + std::to_wstring(i)));
        rz::UniqueFile first = pellix::PipeListener::CreateFirstInstance(names.back());
        ASSERT_TRUE(first);
        listeners.push_back(std::make_unique<pellix::PipeListener>(names.back(), std::move(first),
                                                                   [&served](rz::UniqueFile) { ++served; }));
    }
    EXPECT_LE(ThreadsOfThisProcess(), before + 2) << "two accepting threads for seventy listeners";
    // Every name answers, twice, so that each listener also made and took its next instance.
    for (int round = 1; round <= 2; ++round) {
        std::vector<rz::UniqueFile> clients;
        for (const auto& name : names) {
            clients.push_back(Connect(name));
            ASSERT_TRUE(clients.back());
        }
        EXPECT_TRUE(WaitFor([&] { return served == round * kListeners; })) << served << " in round " << round;
    }
    listeners.clear();
    // The handlers have returned; what is left to end are the accepting threads, which the last
    // listener of each joins.
    EXPECT_TRUE(WaitFor([&] { return ThreadsOfThisProcess() <= before; }));
}

TEST(PipeListener, AListenerAfterTheLastOneEndedStillServes) {
    const std::wstring name = pellix::ObjectPipeName(pellix::CurrentUserSid(), L"PellixAgain");
    for (int round = 0; round < 3; ++round) {
        std::atomic<int> served{0};
        rz::UniqueFile first = pellix::PipeListener::CreateFirstInstance(name);
        ASSERT_TRUE(first);
        pellix::PipeListener listener(name, std::move(first), [&served](rz::UniqueFile) { ++served; });
        rz::UniqueFile client = Connect(name);
        ASSERT_TRUE(client);
        EXPECT_TRUE(WaitFor([&] { return served == 1; })) << "round " << round;
    }
}

}  // namespace

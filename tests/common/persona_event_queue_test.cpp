#include "common/persona/k_persona_event_queue.h"

#include "common/module_path.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/win.h"
#include "support/registry_scratch.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

using rz::test::WaitFor;

namespace {

struct Sent {
    std::mutex lock;
    std::vector<int> actions;
    size_t Count() {
        const std::lock_guard guard(lock);
        return actions.size();
    }
};

}  // namespace

TEST(PersonaEventQueue, SendsEveryPushInOrderAndStartsAWorkerAgainAfterOneEnded) {
    auto sent = std::make_shared<Sent>();
    KPersonaEventQueue queue([sent](const PersonaEvent& event) {
        const std::lock_guard guard(sent->lock);
        sent->actions.push_back(event.event * 10 + event.action);
        EXPECT_TRUE(event.tag.empty());
        return 1;
    });
    queue.Push();
    queue.Push();
    ASSERT_TRUE(WaitFor([&] { return sent->Count() == 2 && !queue.IsWorking(); }));
    queue.Push();
    ASSERT_TRUE(WaitFor([&] { return sent->Count() == 3 && !queue.IsWorking(); }));
    EXPECT_EQ(sent->actions, (std::vector<int>{93, 93, 93}));
}

TEST(PersonaEventQueue, StopLeavesAWorkerInsideACallItsStateAndSendsNothingMore) {
    auto sent = std::make_shared<Sent>();
    rz::UniqueHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<bool> inCall = false;
    auto queue = std::make_unique<KPersonaEventQueue>(
        [sent, event = release.get(), &inCall](const PersonaEvent&) {
            inCall = true;
            ::WaitForSingleObject(event, INFINITE);
            const std::lock_guard guard(sent->lock);
            sent->actions.push_back(1);
            return 1;
        },
        50);
    queue->Push();
    ASSERT_TRUE(WaitFor([&] { return inCall.load(); }));
    queue->Push();
    queue->Stop();
    queue->Push();
    // The queue goes while its worker still waits in the service's call; the worker then ends on
    // the state it shares, which goes with it, without sending the event queued before the stop.
    queue.reset();
    ::SetEvent(release.get());
    ASSERT_TRUE(WaitFor([&] { return sent.use_count() == 1; }));
    EXPECT_EQ(sent->Count(), 1u);
}

namespace {

struct PersonaService {
    std::mutex lock;
    std::vector<std::wstring> calls;
    int32_t OnIpcServer(pellix::IParamBag* in, pellix::IParamBag* out) {
        const std::lock_guard guard(lock);
        calls.push_back(rz::Format(L"%d|%d|%d|%s", in->GetInt(L"funtype", -1), in->GetInt(L"event", -1),
                                   in->GetInt(L"action", -1), in->GetString(L"tag", L"?")));
        out->SetInt(L"result", 7);
        return 0;
    }
};

}  // namespace

TEST(PersonaEventQueue, CallsThePersonaServiceAndAnswersZeroWithoutIt) {
    rz::test::RegistryScratch registry;
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", rz::test::SuiteFolder()));
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvora\\TAMCommon", L"ProgramPath",
                                   rz::test::SuiteFolder()));
    EXPECT_EQ(KPersonaEventQueue::CallPersonaServer(13, 3, L"0"), 0);
    pellix::IServer* server = GetIpcInterface();
    ASSERT_TRUE(server);
    PersonaService service;
    server->RegisterMethod(L"IPersonaIpcServer", L"OnIpcServer",
                           PellixExecWrap<PersonaService>::Create(&service, &PersonaService::OnIpcServer));
    ASSERT_EQ(server->StartServing(L"IPersonaIpcServer"), 0);
    EXPECT_EQ(KPersonaEventQueue::CallPersonaServer(13, 3, L"0"), 7);
    {
        KPersonaEventQueue queue;
        queue.Push();
        ASSERT_TRUE(WaitFor([&] {
            const std::lock_guard guard(service.lock);
            return service.calls.size() == 2;
        }));
    }
    server->StopServing(L"IPersonaIpcServer");
    server->RemoveObject(L"IPersonaIpcServer");
    EXPECT_EQ(service.calls, (std::vector<std::wstring>{L"1|13|3|0", L"1|9|3|"}));
}

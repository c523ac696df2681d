// The process-wide side of the library: the objects this process serves and the events it listens
// to. Calls and events from this process reach them directly on the caller's thread; those of other
// processes arrive over pipes and run on threads of the library's own.
#pragma once

#include "common/handle.h"
#include "pellix/directory.h"
#include "pellix/frame.h"
#include "pellix/param_bag.h"
#include "pellix/pipe_listener.h"
#include "suite/pellix.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pellix {

class Server final : public IServer {
public:
    // Made on first use and never destroyed: threads of the library may outlive every caller.
    static Server& Instance();

    void Release() override {}
    int32_t RegisterMethod(const wchar_t* object, const wchar_t* method, IMethod* handler) override;
    int32_t RemoveObject(const wchar_t* object) override;
    int32_t StartServing(const wchar_t* object) override;
    int32_t StopServing(const wchar_t* object) override;
    int32_t Subscribe(const wchar_t* event, IListener* listener) override;
    int32_t Unsubscribe(const wchar_t* event, IListener* binding) override;

    // Runs the method when this process serves the object; nothing when it does not.
    [[nodiscard]] std::optional<int32_t> CallHere(const std::wstring& object, const std::wstring& method, IParamBag* in,
                                                  IParamBag* out);
    // Hands the event to this process's subscribers, each with a bag of its own, on this thread.
    void DeliverHere(const std::wstring& event, const std::vector<uint8_t>& bag, int32_t flags);
    // Sends the event to every other process that may listen to it; 0, or the first failure.
    [[nodiscard]] int32_t DeliverElsewhere(const std::wstring& event, const std::vector<uint8_t>& bag, int32_t flags,
                                           uint32_t timeoutMs);

private:
    struct Method;
    struct Object;
    struct Subscription;
    struct Endpoint;

    Server() = default;
    void ServeConnection(rz::UniqueFile pipe);
    void ServeEvents(rz::UniqueFile pipe);
    void RunEventQueue();
    [[nodiscard]] bool EnsureEndpoint();
    void PublishFilter();
    // Waits, serving sent messages, until no thread but this one is listed in `running`.
    void WaitForOthers(const std::vector<unsigned long>& running);

    std::mutex m_lock;
    // Signalled whenever a call or a handler ends, so that waiters look again.
    rz::UniqueHandle m_finished{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::map<std::wstring, std::shared_ptr<Object>> m_objects;
    std::map<std::wstring, std::vector<std::shared_ptr<Subscription>>> m_events;

    std::unique_ptr<Endpoint> m_endpoint;
    std::mutex m_queueLock;
    std::condition_variable m_queueReady;
    std::deque<Message> m_queue;
};

}  // namespace pellix

#include "pellix/server.h"

#include "common/no_throw.h"
#include "common/thread_stack.h"
#include "common/thread_wait.h"
#include "pellix/names.h"
#include "pellix/pipe_io.h"
#include "pellix/pipe_security.h"

#include <algorithm>
#include <thread>

namespace pellix {
namespace {

// How long a connected peer may take to send its request, and an event's receiver to accept it.
constexpr uint32_t kRequestTimeoutMs = 10000;
constexpr uint32_t kReplyTimeoutMs = 10000;
// A process that cannot take an event off its pipe in this time is stuck; the firer goes on.
constexpr uint32_t kEventAcceptMs = 2000;
// Events waiting for this process's handlers; beyond this a sender is told that delivery failed.
constexpr size_t kMaxQueuedEvents = 4096;

bool Named(const wchar_t* name) { return name && *name; }

void EraseOne(std::vector<DWORD>& running, DWORD thread) {
    if (auto it = std::find(running.begin(), running.end(), thread); it != running.end()) running.erase(it);
}

int32_t FromStatus(IoStatus status) {
    switch (status) {
        case IoStatus::Ok:
            return kOk;
        case IoStatus::NotFound:
            return kNotServed;
        case IoStatus::TimedOut:
            return kTimedOut;
        case IoStatus::BadFrame:
            return kBadFrame;
        case IoStatus::Broken:
            break;
    }
    return kPeerFailed;
}

}  // namespace

struct Server::Method {
    explicit Method(IMethod* handler) : handler(handler) {}
    ~Method() { handler->Release(); }
    IMethod* handler;
};

struct Server::Object {
    std::map<std::wstring, std::shared_ptr<Method>> methods;
    rz::UniqueHandle claim;                  // while served
    std::unique_ptr<PipeListener> listener;  // while served
    std::vector<DWORD> running;              // threads inside one of its methods
};

struct Server::Subscription {
    explicit Subscription(IListener* listener) : listener(listener) {}
    ~Subscription() { listener->Release(); }
    IListener* listener;
    bool removed = false;
    std::vector<DWORD> running;
};

struct Server::Endpoint {
    uint64_t started = 0;
    Directory directory;
    std::unique_ptr<PipeListener> listener;
};

Server& Server::Instance() {
    static Server* const server = new Server();
    return *server;
}

int32_t Server::RegisterMethod(const wchar_t* object, const wchar_t* method, IMethod* handler) {
    return rz::NoThrow<int32_t>(kPeerFailed, [&]() -> int32_t {
        if (!handler) return kBadArgument;
        auto holder = std::make_shared<Method>(handler);
        if (!Named(object) || !Named(method)) return kBadArgument;
        std::lock_guard guard(m_lock);
        auto& entry = m_objects[object];
        if (!entry) entry = std::make_shared<Object>();
        entry->methods[method] = std::move(holder);
        return kOk;
    });
}

int32_t Server::StartServing(const wchar_t* object) {
    return rz::NoThrow<int32_t>(kPeerFailed, [&]() -> int32_t {
        if (!Named(object)) return kBadArgument;
        std::lock_guard guard(m_lock);
        auto& entry = m_objects[object];
        if (!entry) entry = std::make_shared<Object>();
        if (entry->listener) return kOk;
        SECURITY_ATTRIBUTES* attributes = UserOnlyAttributes();
        if (!attributes) return kPeerFailed;
        rz::UniqueHandle claim(::CreateMutexW(attributes, FALSE, ObjectClaimName(CurrentUserSid(), object).c_str()));
        if (!claim || ::GetLastError() == ERROR_ALREADY_EXISTS) return kAlreadyServed;
        const std::wstring pipeName = ObjectPipeName(CurrentUserSid(), object);
        rz::UniqueFile first = PipeListener::CreateFirstInstance(pipeName);
        if (!first) return ::GetLastError() == ERROR_ACCESS_DENIED ? kAlreadyServed : kPeerFailed;
        entry->claim = std::move(claim);
        entry->listener = std::make_unique<PipeListener>(
            pipeName, std::move(first), [this](rz::UniqueFile pipe) { ServeConnection(std::move(pipe)); });
        return kOk;
    });
}

int32_t Server::StopServing(const wchar_t* object) {
    return rz::NoThrow<int32_t>(kPeerFailed, [&]() -> int32_t {
        if (!Named(object)) return kBadArgument;
        std::shared_ptr<Object> entry;
        std::unique_ptr<PipeListener> listener;
        rz::UniqueHandle claim;
        {
            std::lock_guard guard(m_lock);
            auto it = m_objects.find(object);
            if (it == m_objects.end()) return kOk;
            entry = it->second;
            listener = std::move(entry->listener);
            claim = std::move(entry->claim);
        }
        // The name is given up only once no new connection can reach this process.
        listener.reset();
        claim.reset();
        WaitForOthers(entry->running);
        return kOk;
    });
}

int32_t Server::RemoveObject(const wchar_t* object) {
    return rz::NoThrow<int32_t>(kPeerFailed, [&]() -> int32_t {
        if (!Named(object)) return kBadArgument;
        StopServing(object);
        std::shared_ptr<Object> removed;
        {
            std::lock_guard guard(m_lock);
            auto it = m_objects.find(object);
            if (it == m_objects.end()) return kOk;
            removed = std::move(it->second);
            m_objects.erase(it);
        }
        // The methods are released here, or by a call of this thread that is still inside one.
        return kOk;
    });
}

void Server::WaitForOthers(const std::vector<DWORD>& running) {
    const DWORD self = ::GetCurrentThreadId();
    for (;;) {
        {
            std::lock_guard guard(m_lock);
            if (std::all_of(running.begin(), running.end(), [self](DWORD t) { return t == self; })) return;
            ::ResetEvent(m_finished.get());
        }
        // A handler may be inside SendMessage to one of this thread's windows.
        (void)rz::WaitServingMessages(m_finished.get(), INFINITE);
    }
}

std::optional<int32_t> Server::CallHere(const std::wstring& object, const std::wstring& method, IParamBag* in,
                                        IParamBag* out) {
    std::shared_ptr<Object> entry;
    std::shared_ptr<Method> handler;
    const DWORD self = ::GetCurrentThreadId();
    {
        std::lock_guard guard(m_lock);
        auto it = m_objects.find(object);
        if (it == m_objects.end() || !it->second->listener) return std::nullopt;
        entry = it->second;
        auto found = entry->methods.find(method);
        if (found == entry->methods.end()) return kNoMethod;
        handler = found->second;
        entry->running.push_back(self);
    }
    const int32_t result = handler->handler->Exec(in, out);
    {
        std::lock_guard guard(m_lock);
        EraseOne(entry->running, self);
        ::SetEvent(m_finished.get());
    }
    return result;
}

void Server::ServeConnection(rz::UniqueFile pipe) {
    rz::NoThrow([&] {
        Message request;
        IoStatus status = ReadMessage(pipe.get(), Kind::CallRequest, DeadlineAfter(kRequestTimeoutMs), request);
        if (status != IoStatus::Ok) return;
        Message reply;
        reply.kind = Kind::CallReply;
        ParamBag in, out;
        if (!in.Load(request.bag.data(), request.bag.size())) {
            reply.value = kBadFrame;
        } else {
            reply.value = CallHere(request.target, request.member, &in, &out).value_or(kNotServed);
            reply.bag = out.Bytes();
        }
        if (reply.bag.size() > kMaxPayload - 64) {
            reply.value = kBadFrame;
            reply.bag = ParamBag().Bytes();
        }
        if (WriteMessage(pipe.get(), reply, DeadlineAfter(kReplyTimeoutMs)) == IoStatus::Ok)
            AwaitPeerClose(pipe.get(), DeadlineAfter(kReplyTimeoutMs));
    });
}

int32_t Server::Subscribe(const wchar_t* event, IListener* listener) {
    return rz::NoThrow<int32_t>(kPeerFailed, [&]() -> int32_t {
        if (!listener) return kBadArgument;
        auto subscription = std::make_shared<Subscription>(listener);
        if (!Named(event)) return kBadArgument;
        {
            std::lock_guard guard(m_lock);
            m_events[event].push_back(std::move(subscription));
        }
        // Events of this process reach the subscriber even when other processes cannot.
        if (EnsureEndpoint()) PublishFilter();
        return kOk;
    });
}

int32_t Server::Unsubscribe(const wchar_t* event, IListener* binding) {
    return rz::NoThrow<int32_t>(kPeerFailed, [&]() -> int32_t {
        if (!Named(event) || !binding) return kBadArgument;
        std::shared_ptr<Subscription> removed;
        {
            std::lock_guard guard(m_lock);
            auto it = m_events.find(event);
            if (it == m_events.end()) return kOk;
            auto& list = it->second;
            auto found = std::find_if(list.begin(), list.end(),
                                      [binding](const auto& s) { return s->listener->Equals(binding) != 0; });
            if (found == list.end()) return kOk;
            removed = *found;
            removed->removed = true;
            list.erase(found);
            if (list.empty()) m_events.erase(it);
        }
        WaitForOthers(removed->running);
        PublishFilter();
        return kOk;
    });
}

void Server::DeliverHere(const std::wstring& event, const std::vector<uint8_t>& bag, int32_t flags) {
    std::vector<std::shared_ptr<Subscription>> subscribers;
    {
        std::lock_guard guard(m_lock);
        if (auto it = m_events.find(event); it != m_events.end()) subscribers = it->second;
    }
    const DWORD self = ::GetCurrentThreadId();
    for (const auto& subscriber : subscribers) {
        {
            std::lock_guard guard(m_lock);
            if (subscriber->removed) continue;
            subscriber->running.push_back(self);
        }
        ParamBag params;
        if (params.Load(bag.data(), bag.size())) subscriber->listener->OnEvent(event.c_str(), &params, flags);
        std::lock_guard guard(m_lock);
        EraseOne(subscriber->running, self);
        ::SetEvent(m_finished.get());
    }
}

bool Server::EnsureEndpoint() {
    std::lock_guard guard(m_lock);
    if (m_endpoint) return m_endpoint->listener != nullptr;
    m_endpoint = std::make_unique<Endpoint>();
    const auto started = ProcessStarted(::GetCurrentProcessId());
    if (!started || !m_endpoint->directory.Usable()) return false;
    m_endpoint->started = *started;
    const std::wstring pipeName = ProcessPipeName(CurrentUserSid(), ::GetCurrentProcessId(), *started);
    rz::UniqueFile first = PipeListener::CreateFirstInstance(pipeName);
    if (!first) return false;
    m_endpoint->listener = std::make_unique<PipeListener>(
        pipeName, std::move(first), [this](rz::UniqueFile pipe) { ServeEvents(std::move(pipe)); });
    std::thread([this] { RunEventQueue(); }).detach();
    return true;
}

void Server::PublishFilter() {
    Listener entry;
    {
        std::lock_guard guard(m_lock);
        if (!m_endpoint || !m_endpoint->listener) return;
        entry.processId = ::GetCurrentProcessId();
        entry.started = m_endpoint->started;
        for (const auto& [name, list] : m_events) AddToFilter(entry.filter, name);
    }
    m_endpoint->directory.Publish(entry);
}

void Server::ServeEvents(rz::UniqueFile pipe) {
    rz::NoThrow([&] {
        Message event;
        if (ReadMessage(pipe.get(), Kind::Event, DeadlineAfter(kRequestTimeoutMs), event) != IoStatus::Ok) return;
        Message ack;
        ack.kind = Kind::EventAck;
        bool accepted = false;
        {
            std::lock_guard guard(m_queueLock);
            accepted = m_queue.size() < kMaxQueuedEvents;
        }
        if (!accepted) ack.value = kPeerFailed;
        // The answer goes out before any handler sees the event: a handler may end this process,
        // and the sender must not take that for a failed delivery.
        const bool answered = WriteMessage(pipe.get(), ack, DeadlineAfter(kReplyTimeoutMs)) == IoStatus::Ok;
        if (accepted) {
            std::lock_guard guard(m_queueLock);
            m_queue.push_back(std::move(event));
            m_queueReady.notify_one();
        }
        if (answered) AwaitPeerClose(pipe.get(), DeadlineAfter(kReplyTimeoutMs));
    });
}

void Server::RunEventQueue() {
    rz::ReleaseUnusedStack();
    rz::NoThrow([&] {
        // One thread hands other processes' events to the handlers, in the order they arrived.
        for (;;) {
            Message event;
            {
                std::unique_lock guard(m_queueLock);
                m_queueReady.wait(guard, [this] { return !m_queue.empty(); });
                event = std::move(m_queue.front());
                m_queue.pop_front();
            }
            DeliverHere(event.target, event.bag, event.value);
        }
    });
}

int32_t Server::DeliverElsewhere(const std::wstring& event, const std::vector<uint8_t>& bag, int32_t flags,
                                 uint32_t timeoutMs) {
    uint64_t ownStarted = 0;
    {
        std::lock_guard guard(m_lock);
        if (m_endpoint) ownStarted = m_endpoint->started;
    }
    static Directory* const directory = new Directory();
    const DWORD self = ::GetCurrentProcessId();
    int32_t result = kOk;
    Message message;
    message.kind = Kind::Event;
    message.target = event;
    message.value = flags;
    message.bag = bag;
    for (const Listener& listener : directory->Snapshot()) {
        if (listener.processId == self || (ownStarted && listener.started == ownStarted)) continue;
        if (!MayHold(listener.filter, event)) continue;
        const uint64_t deadline = DeadlineAfter(std::min(timeoutMs, kEventAcceptMs));
        rz::UniqueFile pipe;
        IoStatus status =
            OpenPipe(ProcessPipeName(CurrentUserSid(), listener.processId, listener.started), deadline, pipe);
        if (status == IoStatus::NotFound) {
            const auto started = ProcessStarted(listener.processId);
            if (!started || *started != listener.started) directory->Remove(listener.processId, listener.started);
            continue;
        }
        Message ack;
        if (status == IoStatus::Ok) status = WriteMessage(pipe.get(), message, deadline);
        if (status == IoStatus::Ok) status = ReadMessage(pipe.get(), Kind::EventAck, deadline, ack);
        const int32_t delivered = status == IoStatus::Ok ? ack.value : FromStatus(status);
        if (delivered != kOk && result == kOk) result = delivered;
    }
    return result;
}

}  // namespace pellix

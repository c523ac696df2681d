#include "pellix/conversation.h"

#include "common/no_throw.h"
#include "pellix/names.h"
#include "pellix/param_bag.h"
#include "pellix/pipe_io.h"
#include "pellix/pipe_security.h"
#include "pellix/server.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace pellix {

// Asynchronous deliveries still running; shared with their threads, which may outlive the call.
struct Conversation::Deliveries {
    std::mutex lock;
    std::condition_variable done;
    int running = 0;
};

namespace {

int32_t FireNow(const std::wstring& event, const std::vector<uint8_t>& bag, int32_t flags, uint32_t timeoutMs) {
    Server::Instance().DeliverHere(event, bag, flags);
    return Server::Instance().DeliverElsewhere(event, bag, flags, timeoutMs);
}

int32_t CallElsewhere(const std::wstring& object, const std::wstring& method, ParamBag& in, ParamBag& out,
                      uint32_t timeoutMs) {
    Message request;
    request.kind = Kind::CallRequest;
    request.target = object;
    request.member = method;
    request.bag = in.Bytes();
    const uint64_t deadline = DeadlineAfter(timeoutMs);
    rz::UniqueFile pipe;
    IoStatus status = OpenPipe(ObjectPipeName(CurrentUserSid(), object), deadline, pipe);
    if (status == IoStatus::NotFound) return kNotServed;
    Message reply;
    if (status == IoStatus::Ok) status = WriteMessage(pipe.get(), request, deadline);
    if (status == IoStatus::Ok) status = ReadMessage(pipe.get(), Kind::CallReply, deadline, reply);
    switch (status) {
        case IoStatus::Ok:
            break;
        case IoStatus::TimedOut:
            return kTimedOut;
        case IoStatus::BadFrame:
            return kBadFrame;
        default:
            return kPeerFailed;
    }
    if (!out.Load(reply.bag.data(), reply.bag.size())) return kBadFrame;
    return reply.value;
}

}  // namespace

Conversation::Conversation() : m_deliveries(std::make_shared<Deliveries>()) {}

void Conversation::Release() { delete this; }

int32_t Conversation::Bind(const wchar_t* object) {
    return rz::NoThrow<int32_t>(kBadArgument, [&]() -> int32_t {
        m_object = object ? object : L"";
        return kOk;
    });
}

void Conversation::Close() { m_object.clear(); }

int32_t Conversation::Call(const wchar_t* method, IParamBag* in, IParamBag* out) {
    return rz::NoThrow<int32_t>(kPeerFailed, [&]() -> int32_t {
        ParamBag* input = ParamBag::From(in);
        ParamBag* output = ParamBag::From(out);
        if (m_object.empty()) return kNotBound;
        if (!method || !*method || !input || !output) return kBadArgument;
        if (auto here = Server::Instance().CallHere(m_object, method, input, output)) return *here;
        return CallElsewhere(m_object, method, *input, *output, m_timeoutMs);
    });
}

int32_t Conversation::Fire(const wchar_t* event, IParamBag* in, IParamBag*, int32_t flags) {
    return rz::NoThrow<int32_t>(kPeerFailed, [&]() -> int32_t {
        ParamBag* input = ParamBag::From(in);
        if (!event || !*event || !input) return kBadArgument;
        std::wstring name = event;
        std::vector<uint8_t> bag = input->Bytes();
        if (!(flags & kFireAsync)) return FireNow(name, bag, flags, m_timeoutMs);
        {
            std::lock_guard guard(m_deliveries->lock);
            ++m_deliveries->running;
        }
        std::thread([deliveries = m_deliveries, name = std::move(name), bag = std::move(bag), flags,
                     timeout = m_timeoutMs] {
            FireNow(name, bag, flags, timeout);
            std::lock_guard guard(deliveries->lock);
            --deliveries->running;
            deliveries->done.notify_all();
        }).detach();
        return kOk;
    });
}

void Conversation::SetTimeout(uint32_t milliseconds) { m_timeoutMs = milliseconds; }

int32_t Conversation::WaitDelivered(uint32_t milliseconds) {
    return rz::NoThrow<int32_t>(kTimedOut, [&]() -> int32_t {
        std::unique_lock guard(m_deliveries->lock);
        const bool done = m_deliveries->done.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                                      [this] { return m_deliveries->running == 0; });
        return done ? kOk : kTimedOut;
    });
}

}  // namespace pellix

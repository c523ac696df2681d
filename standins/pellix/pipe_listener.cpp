#include "pellix/pipe_listener.h"

#include "common/thread_stack.h"
#include "pellix/pipe_security.h"

#include <process.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace pellix {
namespace {

constexpr DWORD kPipeBuffer = 64 * 1024;
// One wait slot of an accepting thread is its wake-up event.
constexpr size_t kEntriesPerAcceptor = MAXIMUM_WAIT_OBJECTS - 1;

rz::UniqueFile CreateInstance(const std::wstring& pipeName, bool first) {
    SECURITY_ATTRIBUTES* attributes = UserOnlyAttributes();
    if (!attributes) return {};
    const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    const DWORD pipeMode = PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
    return rz::UniqueFile(::CreateNamedPipeW(pipeName.c_str(), openMode, pipeMode, PIPE_UNLIMITED_INSTANCES,
                                             kPipeBuffer, kPipeBuffer, 0, attributes));
}

// Guards every acceptor and entry of the process.
std::mutex& Lock() {
    static std::mutex* const lock = new std::mutex();
    return *lock;
}

}  // namespace

struct PipeListener::Entry {
    std::wstring pipeName;
    Handler handler;
    rz::UniqueFile instance;
    rz::UniqueHandle connected{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    rz::UniqueHandle done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    OVERLAPPED overlapped{};
    bool started = false;
    bool pending = false;  // a connect waits on `connected`
    bool removing = false;
};

struct PipeListener::Acceptor {
    std::vector<std::shared_ptr<Entry>> entries;
    rz::UniqueHandle wake{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    bool closing = false;  // takes no new entry; its thread ends
    rz::UniqueHandle thread;

    void Run();
    // Under the lock: waits for connections on `e` until one is pending or the pipe is gone.
    static void Accept(Entry& e);
    // Under the lock: a connection ended waiting on `e`, `ready` when a client is there.
    static void Connected(Entry& e, bool ready);
};

namespace {

std::shared_ptr<PipeListener::Acceptor>& Current() {
    static auto* const current = new std::shared_ptr<PipeListener::Acceptor>();
    return *current;
}

}  // namespace

namespace {

// A connection and the handler that serves it, on a thread of their own.
struct Handover {
    PipeListener::Handler handler;
    rz::UniqueFile pipe;
};

unsigned __stdcall ServeHandover(void* record) {
    std::unique_ptr<Handover> handover(static_cast<Handover*>(record));
    handover->handler(std::move(handover->pipe));
    return 0;
}

unsigned __stdcall RunAcceptor(void* acceptor) {
    rz::ReleaseUnusedStack();
    static_cast<PipeListener::Acceptor*>(acceptor)->Run();
    return 0;
}

}  // namespace

void PipeListener::Acceptor::Connected(Entry& e, bool ready) {
    e.pending = false;
    // The next instance exists before this one is handed over, so a client never finds none.
    rz::UniqueFile next = CreateInstance(e.pipeName, false);
    if (ready) {
        auto handover = std::make_unique<Handover>(Handover{e.handler, std::move(e.instance)});
        // A thread of the runtime's own start, whose handle is given up at once.
        if (const uintptr_t thread = ::_beginthreadex(nullptr, 0, &ServeHandover, handover.get(), 0, nullptr)) {
            (void)handover.release();  // the thread frees it
            ::CloseHandle(reinterpret_cast<HANDLE>(thread));
        }
    }
    e.instance = std::move(next);
}

void PipeListener::Acceptor::Accept(Entry& e) {
    while (e.instance && e.connected) {
        ::ResetEvent(e.connected.get());
        e.overlapped = {};
        e.overlapped.hEvent = e.connected.get();
        if (::ConnectNamedPipe(e.instance.get(), &e.overlapped)) {
            Connected(e, true);
        } else if (const DWORD error = ::GetLastError(); error == ERROR_PIPE_CONNECTED) {
            Connected(e, true);
        } else if (error == ERROR_IO_PENDING) {
            e.pending = true;
            return;
        } else {
            Connected(e, false);
        }
    }
}

void PipeListener::Acceptor::Run() {
    std::vector<std::shared_ptr<Entry>> waiting;
    std::vector<HANDLE> handles;
    for (;;) {
        waiting.clear();
        handles.assign(1, wake.get());
        {
            std::lock_guard guard(Lock());
            if (closing) return;
            for (auto it = entries.begin(); it != entries.end();) {
                Entry& e = **it;
                if (e.removing) {
                    if (e.pending) {
                        ::CancelIo(e.instance.get());
                        DWORD ignored = 0;
                        ::GetOverlappedResult(e.instance.get(), &e.overlapped, &ignored, TRUE);
                        e.pending = false;
                    }
                    e.instance.reset();
                    ::SetEvent(e.done.get());
                    it = entries.erase(it);
                    continue;
                }
                if (!e.started) {
                    e.started = true;
                    Accept(e);
                }
                if (e.pending) {
                    waiting.push_back(*it);
                    handles.push_back(e.connected.get());
                }
                ++it;
            }
        }
        const DWORD woke = ::WaitForMultipleObjects(DWORD(handles.size()), handles.data(), FALSE, INFINITE);
        if (woke <= WAIT_OBJECT_0 || woke >= WAIT_OBJECT_0 + handles.size()) continue;
        std::lock_guard guard(Lock());
        Entry& e = *waiting[woke - WAIT_OBJECT_0 - 1];
        if (e.removing || !e.pending) continue;
        // The event may be set a moment before the result is written; waiting for it costs nothing
        // then, and a connection is never taken for a failure.
        DWORD ignored = 0;
        Connected(e, ::GetOverlappedResult(e.instance.get(), &e.overlapped, &ignored, TRUE) != FALSE);
        Accept(e);
    }
}

rz::UniqueFile PipeListener::CreateFirstInstance(const std::wstring& pipeName) {
    return CreateInstance(pipeName, true);
}

PipeListener::PipeListener(std::wstring pipeName, rz::UniqueFile firstInstance, Handler handler)
    : m_entry(std::make_shared<Entry>()) {
    m_entry->pipeName = std::move(pipeName);
    m_entry->handler = std::move(handler);
    m_entry->instance = std::move(firstInstance);
    std::lock_guard guard(Lock());
    std::shared_ptr<Acceptor>& current = Current();
    if (!current || current->entries.size() >= kEntriesPerAcceptor) {
        current = std::make_shared<Acceptor>();
        current->thread.reset(
            reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &RunAcceptor, current.get(), 0, nullptr)));
    }
    m_acceptor = current;
    m_acceptor->entries.push_back(m_entry);
    ::SetEvent(m_acceptor->wake.get());
}

PipeListener::~PipeListener() {
    {
        std::lock_guard guard(Lock());
        m_entry->removing = true;
    }
    ::SetEvent(m_acceptor->wake.get());
    ::WaitForSingleObject(m_entry->done.get(), INFINITE);
    bool last = false;
    {
        std::lock_guard guard(Lock());
        if (m_acceptor->entries.empty() && !m_acceptor->closing) {
            // No listener is left for this thread: it ends, and a new listener starts another.
            m_acceptor->closing = true;
            last = true;
            if (Current() == m_acceptor) Current().reset();
        }
    }
    if (!last) return;
    ::SetEvent(m_acceptor->wake.get());
    if (m_acceptor->thread) ::WaitForSingleObject(m_acceptor->thread.get(), INFINITE);
}

}  // namespace pellix

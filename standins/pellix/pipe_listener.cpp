#include "pellix/pipe_listener.h"

#include "pellix/pipe_security.h"

namespace pellix {
namespace {

constexpr DWORD kPipeBuffer = 64 * 1024;

rz::UniqueFile CreateInstance(const std::wstring& pipeName, bool first) {
    SECURITY_ATTRIBUTES* attributes = UserOnlyAttributes();
    if (!attributes) return {};
    const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    const DWORD pipeMode = PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
    return rz::UniqueFile(::CreateNamedPipeW(pipeName.c_str(), openMode, pipeMode, PIPE_UNLIMITED_INSTANCES,
                                             kPipeBuffer, kPipeBuffer, 0, attributes));
}

}  // namespace

rz::UniqueFile PipeListener::CreateFirstInstance(const std::wstring& pipeName) {
    return CreateInstance(pipeName, true);
}

PipeListener::PipeListener(std::wstring pipeName, rz::UniqueFile firstInstance, Handler handler)
    : m_pipeName(std::move(pipeName)),
      m_handler(std::move(handler)),
      m_stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    m_thread = std::thread([this, first = std::move(firstInstance)]() mutable { Run(std::move(first)); });
}

PipeListener::~PipeListener() {
    ::SetEvent(m_stop.get());
    if (m_thread.joinable()) m_thread.join();
}

void PipeListener::Run(rz::UniqueFile instance) {
    rz::UniqueHandle connected(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    while (instance && connected) {
        OVERLAPPED overlapped = {};
        ::ResetEvent(connected.get());
        overlapped.hEvent = connected.get();
        bool ready = false;
        if (::ConnectNamedPipe(instance.get(), &overlapped)) {
            ready = true;
        } else if (const DWORD error = ::GetLastError(); error == ERROR_PIPE_CONNECTED) {
            ready = true;
        } else if (error == ERROR_IO_PENDING) {
            const HANDLE waits[] = {m_stop.get(), connected.get()};
            const DWORD woke = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
            if (woke != WAIT_OBJECT_0 + 1) {
                ::CancelIo(instance.get());
                DWORD ignored = 0;
                ::GetOverlappedResult(instance.get(), &overlapped, &ignored, TRUE);
                return;
            }
            DWORD ignored = 0;
            ready = ::GetOverlappedResult(instance.get(), &overlapped, &ignored, FALSE) != FALSE;
        }
        if (::WaitForSingleObject(m_stop.get(), 0) == WAIT_OBJECT_0) return;
        // The next instance exists before this one is handed over, so a client never finds none.
        rz::UniqueFile next = CreateInstance(m_pipeName, false);
        if (ready) std::thread(m_handler, std::move(instance)).detach();
        instance = std::move(next);
    }
}

}  // namespace pellix

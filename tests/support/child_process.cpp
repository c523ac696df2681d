#include "support/child_process.h"

#include <vector>

namespace rz::test {

ChildProcess::ChildProcess(const std::wstring& commandLine)
    : m_outputChanged(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    UniqueHandle readEnd, writeEnd;
    if (!::CreatePipe(readEnd.put(), writeEnd.put(), &inherit, 0)) return;
    ::SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = writeEnd.get();
    PROCESS_INFORMATION info = {};
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &info))
        return;
    ::CloseHandle(info.hThread);
    m_process.reset(info.hProcess);
    writeEnd.reset();
    m_reader = std::thread([this, pipe = std::move(readEnd)] {
        char buffer[4096];
        DWORD read = 0;
        while (::ReadFile(pipe.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
            {
                std::lock_guard guard(m_lock);
                m_output.append(buffer, read);
            }
            ::SetEvent(m_outputChanged.get());
        }
        ::SetEvent(m_outputChanged.get());
    });
}

ChildProcess::~ChildProcess() {
    if (m_process && ::WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(m_process.get(), 1);
        ::WaitForSingleObject(m_process.get(), INFINITE);
    }
    if (m_reader.joinable()) m_reader.join();
}

bool ChildProcess::WaitForOutput(const std::string& text, DWORD timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (Output().find(text) != std::string::npos) return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) return false;
        const HANDLE waits[] = {m_outputChanged.get(), m_process.get()};
        const DWORD woke = ::WaitForMultipleObjects(2, waits, FALSE, static_cast<DWORD>(deadline - now));
        if (woke == WAIT_OBJECT_0 + 1) {
            // Ended: the reader collects what is left once the pipe closes.
            if (m_reader.joinable()) m_reader.join();
            return Output().find(text) != std::string::npos;
        }
    }
}

int ChildProcess::WaitForExit(DWORD timeoutMs) {
    if (!m_process || ::WaitForSingleObject(m_process.get(), timeoutMs) != WAIT_OBJECT_0) return -1;
    if (m_reader.joinable()) m_reader.join();
    DWORD code = 0;
    ::GetExitCodeProcess(m_process.get(), &code);
    return static_cast<int>(code);
}

std::string ChildProcess::Output() {
    std::lock_guard guard(m_lock);
    return m_output;
}

}  // namespace rz::test

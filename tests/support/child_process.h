// A program that a test starts, with its output collected, and ended when the test ends.
#pragma once

#include "common/handle.h"

#include <mutex>
#include <string>
#include <thread>

namespace rz::test {

class ChildProcess {
public:
    // Starts `commandLine`; its standard output and error are collected as UTF-8 text.
    explicit ChildProcess(const std::wstring& commandLine);
    // Ends the program when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool Started() const { return m_process.valid(); }
    [[nodiscard]] HANDLE Handle() const { return m_process.get(); }
    // True once the output holds `text`, false when the program ended or `timeoutMs` passed first.
    [[nodiscard]] bool WaitForOutput(const std::string& text, DWORD timeoutMs);
    // The exit code, or -1 when the program did not end within `timeoutMs`.
    [[nodiscard]] int WaitForExit(DWORD timeoutMs);
    [[nodiscard]] std::string Output();

private:
    UniqueHandle m_process;
    UniqueHandle m_outputChanged;
    std::mutex m_lock;
    std::string m_output;
    std::thread m_reader;
};

}  // namespace rz::test

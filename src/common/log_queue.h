// The log queue: timestamped lines kept in memory, appended from any thread. Once the lines
// hold more than the limit, the oldest are dropped, so the queue stays bounded for as long as
// the host runs.
#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace rz {

class KLogQueue {
public:
    explicit KLogQueue(size_t limitBytes = kDefaultLimit);
    KLogQueue(const KLogQueue&) = delete;
    KLogQueue& operator=(const KLogQueue&) = delete;

    // The process-wide queue.
    static KLogQueue& Instance();

    // Appends one line: the local time, two blanks, then the formatted text (wide printf
    // pattern). A finished text goes in as the argument of "%s", never as the pattern. Answers 0.
    int Write(const wchar_t* pattern, ...);

    // A copy of the lines, oldest first.
    [[nodiscard]] std::vector<std::wstring> Lines() const;
    [[nodiscard]] size_t SizeBytes() const;

    static constexpr size_t kDefaultLimit = 0xA00000;

private:
    mutable std::mutex m_lock;
    std::list<std::wstring> m_lines;
    size_t m_bytes = 0;
    size_t m_limit;
};

}  // namespace rz

#include "common/log_queue.h"

#include "common/text.h"
#include "common/win.h"

#include <cstdarg>

namespace rz {

KLogQueue::KLogQueue(size_t limitBytes) : m_limit(limitBytes) {}

KLogQueue& KLogQueue::Instance() {
    static KLogQueue queue;
    return queue;
}

int KLogQueue::Write(const wchar_t* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    const std::wstring message = FormatV(pattern, args);
    va_end(args);
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    std::wstring line = Format(L"%d-%d-%d %02d:%02d:%02d %03d  ", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                               t.wSecond, t.wMilliseconds) +
                        message;
    {
        std::lock_guard guard(m_lock);
        m_bytes += line.size() * sizeof(wchar_t);
        m_lines.push_back(std::move(line));
        // The newest line stays even when it alone is above the limit.
        while (m_bytes > m_limit && m_lines.size() > 1) {
            m_bytes -= m_lines.front().size() * sizeof(wchar_t);
            m_lines.pop_front();
        }
    }
    return 0;
}

std::vector<std::wstring> KLogQueue::Lines() const {
    std::lock_guard guard(m_lock);
    return {m_lines.begin(), m_lines.end()};
}

size_t KLogQueue::SizeBytes() const {
    std::lock_guard guard(m_lock);
    return m_bytes;
}

}  // namespace rz

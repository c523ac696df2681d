// The difference of two points in time, in seconds; divide by 86400 for days, 3600 for hours.
#pragma once

#include <cstdint>

namespace rz::time {

class KTimeSpan {
public:
    explicit KTimeSpan(int64_t seconds = 0) : m_seconds(seconds) {}
    virtual ~KTimeSpan() = default;
    KTimeSpan(const KTimeSpan&) = default;
    KTimeSpan& operator=(const KTimeSpan&) = default;

    [[nodiscard]] int64_t GetSeconds() const { return m_seconds; }

private:
    int64_t m_seconds;
};

}  // namespace rz::time

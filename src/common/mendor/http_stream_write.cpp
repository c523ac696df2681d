#include "common/mendor/http_stream_write.h"

#include <cstring>

namespace rz::mendor {

namespace {
constexpr size_t kGrowthBytes = 1024;
}

long KHttpStreamWrite::Write(const void* data, unsigned long length) {
    if (!data || length == 0) return 0;
    if (m_target.length + length > m_target.capacity) {
        const size_t capacity = length + kGrowthBytes + m_target.capacity;
        auto block = std::make_unique<char[]>(capacity);
        if (m_target.length) std::memcpy(block.get(), m_target.data.get(), m_target.length);
        m_target.data = std::move(block);
        m_target.capacity = capacity;
    }
    std::memcpy(m_target.data.get() + m_target.length, data, length);
    m_target.length += length;
    return 0;
}

}  // namespace rz::mendor

// A response sink that collects the body in a growing block of the caller's.
#pragma once

#include "common/unknown_impl.h"
#include "suite/mendor.h"

#include <cstddef>
#include <memory>

namespace rz::mendor {

// The caller's block: `length` bytes of body in `capacity`; freed with the buffer.
struct HttpStreamBuffer {
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
    size_t length = 0;
};

class KHttpStreamWrite final : public IUnknownImpl<KHttpStreamWrite, suite::mendor::IFixHttpWrite> {
public:
    // `target` must outlive every reference.
    explicit KHttpStreamWrite(HttpStreamBuffer& target) : m_target(target) {}

    // A block too small is replaced by one of (new bytes + 1024 + old capacity) bytes.
    long STDMETHODCALLTYPE Write(const void* data, unsigned long length) override;
    const void* STDMETHODCALLTYPE Data() override { return m_target.data.get(); }
    unsigned long STDMETHODCALLTYPE Size() override { return static_cast<unsigned long>(m_target.length); }
    void STDMETHODCALLTYPE Destroy() override { delete this; }

private:
    HttpStreamBuffer& m_target;
};

}  // namespace rz::mendor

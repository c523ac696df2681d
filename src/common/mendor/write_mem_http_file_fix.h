// A response sink that appends the body to a byte string of the caller's.
#pragma once

#include "common/unknown_impl.h"
#include "suite/mendor.h"

#include <string>

namespace rz {

class KWriteMemHttpFileFix final : public IUnknownImpl<KWriteMemHttpFileFix, suite::mendor::IFixHttpWrite> {
public:
    // `target` must outlive every reference.
    explicit KWriteMemHttpFileFix(std::string& target) : m_target(target) {}

    long STDMETHODCALLTYPE Write(const void* data, unsigned long length) override {
        if (data && length) m_target.append(static_cast<const char*>(data), length);
        return 0;
    }
    const void* STDMETHODCALLTYPE Data() override { return nullptr; }
    unsigned long STDMETHODCALLTYPE Size() override { return 0; }
    void STDMETHODCALLTYPE Destroy() override { delete this; }

private:
    std::string& m_target;
};

}  // namespace rz

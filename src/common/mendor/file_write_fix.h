// A response sink that writes the body into a file, created anew. The size it answers counts
// every byte offered, also those that could not be written.
#pragma once

#include "common/unknown_impl.h"
#include "suite/mendor.h"

#include <cstdio>

namespace rz {

class KFileWriteFix final : public IUnknownImpl<KFileWriteFix, suite::mendor::IFixHttpWrite> {
public:
    explicit KFileWriteFix(const wchar_t* path);
    ~KFileWriteFix();

    // Closes the file; true when it was opened and every byte offered reached it. Later writes
    // are only counted.
    bool Finish();

    long STDMETHODCALLTYPE Write(const void* data, unsigned long length) override;
    const void* STDMETHODCALLTYPE Data() override { return nullptr; }
    unsigned long STDMETHODCALLTYPE Size() override { return m_written; }
    void STDMETHODCALLTYPE Destroy() override { delete this; }

private:
    unsigned long m_written = 0;
    FILE* m_file = nullptr;
    bool m_opened = false;
    bool m_writeFailed = false;
};

}  // namespace rz

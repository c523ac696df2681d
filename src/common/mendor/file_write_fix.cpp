#include "common/mendor/file_write_fix.h"

namespace rz {

KFileWriteFix::KFileWriteFix(const wchar_t* path) {
    if (path) m_file = ::_wfopen(path, L"wb");
    m_opened = m_file != nullptr;
}

KFileWriteFix::~KFileWriteFix() { Finish(); }

bool KFileWriteFix::Finish() {
    if (m_file && ::fclose(m_file) != 0) m_writeFailed = true;
    m_file = nullptr;
    return m_opened && !m_writeFailed;
}

long KFileWriteFix::Write(const void* data, unsigned long length) {
    if (m_file && length && (!data || ::fwrite(data, 1, length, m_file) != length)) m_writeFailed = true;
    m_written += length;
    return 0;
}

}  // namespace rz

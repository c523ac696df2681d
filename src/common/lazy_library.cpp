#include "common/lazy_library.h"

namespace rz {

bool KLazyLibrary::Load() {
    if (m_name.empty()) return false;
    if (m_module) return true;
    m_module.reset(::LoadLibraryW(m_name.c_str()));
    return m_module.valid();
}

FARPROC KLazyLibrary::GetProc(const char* exportName) const {
    if (!m_module || !exportName) return nullptr;
    return ::GetProcAddress(m_module.get(), exportName);
}

}  // namespace rz

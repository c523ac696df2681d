#include "common/module_holder.h"

namespace rz {

bool KModuleHolder::Load(const wchar_t* path) {
    Free();
    m_keepLoaded = true;
    m_path = path ? path : L"";
    if (!path) return false;
    m_module.reset(::LoadLibraryW(path));
    return m_module.valid();
}

void KModuleHolder::Free() {
    if (m_keepLoaded) {
        (void)m_module.release();
    } else {
        m_module.reset();
    }
}

FARPROC KModuleHolder::GetProc(const char* name) const {
    return m_module ? ::GetProcAddress(m_module.get(), name) : nullptr;
}

}  // namespace rz

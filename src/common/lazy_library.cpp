#include "common/lazy_library.h"

#include "common/system_info.h"

namespace rz {

FARPROC SystemLibraryProc(const wchar_t* fileName, const char* exportName) {
    if (!fileName || !*fileName || !exportName) return nullptr;
    // Loaded by its full name, even when it is loaded already (the count only grows): asking for a
    // library by its bare name when it is not loaded makes the system search the disk for it.
    const std::wstring folder = GetSystemDirWithSeparator();
    if (folder.size() < 2) return nullptr;
    const HMODULE module = ::LoadLibraryW((folder + fileName).c_str());
    return module ? ::GetProcAddress(module, exportName) : nullptr;
}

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

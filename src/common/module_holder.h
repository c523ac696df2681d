// A library loaded by path. Once loaded through Load it stays loaded until the process ends,
// so that no thread or callback of it can outlive its code.
#pragma once

#include "common/handle.h"

#include <string>

namespace rz {

class KModuleHolder {
public:
    KModuleHolder() = default;
    KModuleHolder(const KModuleHolder&) = delete;
    KModuleHolder& operator=(const KModuleHolder&) = delete;
    ~KModuleHolder() { Free(); }

    // Loads `path` and marks it to stay loaded. True when a module handle was obtained. Never
    // call it under the loader lock.
    bool Load(const wchar_t* path);
    // Forgets the handle; the library is unloaded only when it was not marked to stay.
    void Free();

    [[nodiscard]] HMODULE get() const { return m_module.get(); }
    [[nodiscard]] const std::wstring& path() const { return m_path; }
    // The export `name`, or null.
    [[nodiscard]] FARPROC GetProc(const char* name) const;

private:
    UniqueModule m_module;
    std::wstring m_path;
    bool m_keepLoaded = false;
};

}  // namespace rz

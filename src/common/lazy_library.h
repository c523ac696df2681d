// A library that is loaded only when first needed and freed with its holder, and the lookup of
// optional exports: a function that this Windows lacks is simply not there.
#pragma once

#include "common/handle.h"
#include "common/win.h"

#include <string>

namespace rz {

// An export as a typed function pointer. Going through the empty function type keeps the compiler
// from warning about the cast, which is how exports are meant to be used.
template <typename F>
[[nodiscard]] F ProcAs(FARPROC proc) noexcept {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

// An export of a module that the process has already loaded (kernel32.dll, ntdll.dll); null when
// the module or the export is missing.
template <typename F>
[[nodiscard]] F LoadedModuleProc(const wchar_t* module, const char* name) noexcept {
    const HMODULE handle = ::GetModuleHandleW(module);
    return handle ? ProcAs<F>(::GetProcAddress(handle, name)) : nullptr;
}

// An export of a library of the system folder, which is loaded from there (never from the
// program's folders) on the first call and then kept for the process's life: what it registers or
// hands out, window classes or memory, may outlive any holder. Null when the library or the export
// is missing. For libraries that the module needs only now and then, not at start.
[[nodiscard]] FARPROC SystemLibraryProc(const wchar_t* fileName, const char* exportName);
template <typename F>
[[nodiscard]] F SystemLibraryProcAs(const wchar_t* fileName, const char* exportName) {
    return ProcAs<F>(SystemLibraryProc(fileName, exportName));
}

class KLazyLibrary {
public:
    explicit KLazyLibrary(std::wstring name) : m_name(std::move(name)) {}

    // Loads the library on the first call; false for an empty name or when it cannot be loaded.
    // Never call it under the loader lock.
    bool Load();
    [[nodiscard]] bool IsLoaded() const noexcept { return m_module.valid(); }
    // Null until loaded, or when the export is missing.
    [[nodiscard]] FARPROC GetProc(const char* exportName) const;
    template <typename F>
    [[nodiscard]] F GetProcAs(const char* exportName) const {
        return ProcAs<F>(GetProc(exportName));
    }

private:
    std::wstring m_name;
    UniqueModule m_module;
};

}  // namespace rz

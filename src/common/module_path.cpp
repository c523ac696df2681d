#include "common/module_path.h"

#include "common/lazy_library.h"
#include "common/text.h"

#include <winternl.h>

namespace rz {

namespace {

// The loader's list of modules in their memory order. The compiler's bounds check takes the
// thread block's fixed address for an empty array.
LIST_ENTRY* LoadedModuleList() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    return &NtCurrentTeb()->ProcessEnvironmentBlock->Ldr->InMemoryOrderModuleList;
#pragma GCC diagnostic pop
}

}  // namespace

bool IsModuleLoaded(std::wstring_view fileName) {
    if (fileName.empty()) return false;
    using LockFn = LONG(NTAPI*)(ULONG, ULONG*, ULONG_PTR*);
    using UnlockFn = LONG(NTAPI*)(ULONG, ULONG_PTR);
    static const auto lock = LoadedModuleProc<LockFn>(L"ntdll.dll", "LdrLockLoaderLock");
    static const auto unlock = LoadedModuleProc<UnlockFn>(L"ntdll.dll", "LdrUnlockLoaderLock");
    if (!lock || !unlock) return ::GetModuleHandleW(std::wstring(fileName).c_str()) != nullptr;
    const auto sameName = [&](const UNICODE_STRING& path) {
        const std::wstring_view full(path.Buffer, path.Length / sizeof(wchar_t));
        if (full.size() < fileName.size()) return false;
        const size_t start = full.size() - fileName.size();
        if (start > 0 && full[start - 1] != L'\\' && full[start - 1] != L'/') return false;
        return EqualsNoCase(full.substr(start), fileName);
    };
    // The loader's list of modules, read while the loader lock keeps it still.
    ULONG_PTR cookie = 0;
    if (lock(0, nullptr, &cookie) < 0) return ::GetModuleHandleW(std::wstring(fileName).c_str()) != nullptr;
    bool found = false;
    LIST_ENTRY* const head = LoadedModuleList();
    for (LIST_ENTRY* link = head->Flink; link != head && !found; link = link->Flink)
        found = sameName(CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks)->FullDllName);
    unlock(0, cookie);
    return found;
}

HMODULE GetCurrentModule() {
    HMODULE module = nullptr;
    static const int anchor = 0;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&anchor), &module);
    return module;
}

std::wstring GetModuleFileNameStr(HMODULE module) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(module, buffer, MAX_PATH);
    // A path that fills the buffer was cut short: no part of it names the module.
    if (length == 0 || length >= MAX_PATH) return {};
    return {buffer, length};
}

std::wstring GetDirOfPath(std::wstring_view path) {
    size_t cut = path.rfind(L'\\');
    if (cut == std::wstring_view::npos) cut = path.rfind(L'/');
    if (cut == std::wstring_view::npos) return {};
    return std::wstring(path.substr(0, cut + 1));
}

std::wstring GetModuleDir(HMODULE module) { return GetDirOfPath(GetModuleFileNameStr(module)); }

std::wstring GetParentPath(std::wstring_view path) {
    std::wstring_view rest = path;
    if (!rest.empty() && rest.back() == L'\\') rest.remove_suffix(1);
    const size_t cut = rest.rfind(L'\\');
    if (cut == std::wstring_view::npos || cut == 0) return std::wstring(path);
    return std::wstring(rest.substr(0, cut));
}

namespace {
bool PathExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
}  // namespace

bool CreateDirectoryTree(std::wstring_view folder) {
    const std::wstring path(folder);
    if (path.empty()) return false;
    if (PathExists(path)) return true;
    if (!::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        // A missing drive or share has no parent to create: stop there instead of recursing on.
        const size_t cut = path.rfind(L'\\');
        if (cut == std::wstring::npos || cut == 0) return false;
        const std::wstring parent = path.substr(0, cut);
        if (!CreateDirectoryTree(parent)) return false;
        ::CreateDirectoryW(path.c_str(), nullptr);
    }
    return PathExists(path);
}

bool FileExists(std::wstring_view path) {
    const DWORD attributes = ::GetFileAttributesW(std::wstring(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace rz

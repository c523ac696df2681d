// What the two HTTP stacks do alike, written once over each stack's own entries and structures.
// This header includes neither stack's system header: each stack's source file instantiates the
// templates after its own.
#pragma once

#include "common/handle.h"
#include "common/http/http_stack.h"
#include "common/lazy_library.h"
#include "common/win.h"

#include <memory>
#include <string>

namespace rz::http {

// Looks one export up into `entry`; false when the library lacks it.
template <typename F>
bool BindEntry(HMODULE module, F& entry, const char* name) {
    entry = ProcAs<F>(::GetProcAddress(module, name));
    return entry != nullptr;
}

// Splits an address with the stack's crack entry: `crack(components)` fills a components structure,
// which both stacks lay out alike, and `httpsScheme` is the stack's own number for https.
template <typename Components, typename Crack>
bool SplitUrlWith(Crack crack, int httpsScheme, UrlParts& parts) {
    std::wstring host(kUrlFieldChars, L'\0'), path(kUrlFieldChars, L'\0'), extra(kUrlFieldChars, L'\0');
    Components components{};
    components.dwStructSize = sizeof(components);
    components.lpszHostName = host.data();
    components.dwHostNameLength = kUrlFieldChars;
    components.lpszUrlPath = path.data();
    components.dwUrlPathLength = kUrlFieldChars;
    components.lpszExtraInfo = extra.data();
    components.dwExtraInfoLength = kUrlFieldChars;
    if (!crack(components)) return false;
    host.resize(components.dwHostNameLength);
    path.resize(components.dwUrlPathLength);
    extra.resize(components.dwExtraInfoLength);
    parts.secure = int(components.nScheme) == httpsScheme;
    parts.host = std::move(host);
    parts.port = components.nPort;
    parts.path = path + extra;
    return true;
}

// One read of the body through the stack's read entry; `read` is 0 when the read failed.
template <typename ReadEntry>
bool ReadWith(ReadEntry readEntry, void* request, void* buffer, uint32_t size, uint32_t& read) {
    DWORD got = 0;
    const bool ok = readEntry(request, buffer, size, &got);
    read = ok ? got : 0;
    return ok;
}

// The stack over `library` in `systemDir`, or null unless it loaded and offers every entry.
template <typename Stack, typename Entries>
std::unique_ptr<HttpStack> LoadStack(const std::wstring& systemDir, const wchar_t* library) {
    UniqueModule module(::LoadLibraryW((systemDir + L"\\" + library).c_str()));
    Entries entries{};
    if (!module || !entries.Bind(module.get())) return nullptr;
    return std::make_unique<Stack>(std::move(module), entries);
}

}  // namespace rz::http

// The names under which the library's pipes and shared objects meet: each carries the user's SID,
// so that two users of one machine never share them.
#pragma once

#include "common/win.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pellix {

// A served object or an event name as a pipe-name component: characters that are safe in a name
// stay, others are escaped, and a name that would come out long is replaced by its hash. The full
// name always travels in the request too, so the server checks what it really serves.
[[nodiscard]] std::wstring NameComponent(std::wstring_view name);

// 64-bit FNV-1a of the name's code units.
[[nodiscard]] uint64_t NameHash(std::wstring_view name);

[[nodiscard]] std::wstring ObjectPipeName(std::wstring_view userSid, std::wstring_view object);
// Held by the process that serves the object, so that no other one serves it too.
[[nodiscard]] std::wstring ObjectClaimName(std::wstring_view userSid, std::wstring_view object);
[[nodiscard]] std::wstring ProcessPipeName(std::wstring_view userSid, DWORD processId, uint64_t started);
[[nodiscard]] std::wstring DirectoryName(std::wstring_view userSid);
[[nodiscard]] std::wstring DirectoryLockName(std::wstring_view userSid);

}  // namespace pellix

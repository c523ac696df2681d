// Timed exchanges over one pipe connection. Every wait has a deadline, so a peer that stops
// answering costs the caller its time limit and nothing more.
#pragma once

#include "common/handle.h"
#include "pellix/frame.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pellix {

enum class IoStatus { Ok, NotFound, TimedOut, Broken, BadFrame };

// GetTickCount64 plus the limit.
[[nodiscard]] uint64_t DeadlineAfter(uint32_t milliseconds);

// Opens the client end of `pipeName`, waiting while every instance is busy; the pipe must belong to
// the current user. NotFound when nobody serves that name.
[[nodiscard]] IoStatus OpenPipe(const std::wstring& pipeName, uint64_t deadline, rz::UniqueFile& pipe);

// Writes a whole message, or reads one, on a handle opened for overlapped I/O.
[[nodiscard]] IoStatus WriteMessage(HANDLE pipe, const Message& message, uint64_t deadline);
[[nodiscard]] IoStatus ReadMessage(HANDLE pipe, Kind expected, uint64_t deadline, Message& message);

// Waits until the peer closes its end (a read that ends the connection), at most until `deadline`.
void AwaitPeerClose(HANDLE pipe, uint64_t deadline);

}  // namespace pellix

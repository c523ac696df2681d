/*
 * Moves whole messages over a pipe handle with overlapped I/O, under absolute deadlines. A client
 * calls OpenPipe, then WriteMessage and ReadMessage, which split the bytes into chunks and pass
 * each one to Transfer. Since the deadline is a point in time and not a duration, all chunks of a
 * message share one time budget. Any status other than Ok ends the exchange, because part of a
 * message may already have gone through.
 */
#include "pellix/pipe_io.h"

#include "pellix/pipe_security.h"

#include <vector>

namespace pellix {
namespace {

// Capped one below INFINITE, so a very distant deadline can't turn into an endless wait. A
// deadline already past gives 0, which still lets a finished transfer succeed.
DWORD Remaining(uint64_t deadline) {
    const uint64_t now = ::GetTickCount64();
    return now >= deadline ? 0 : static_cast<DWORD>(std::min<uint64_t>(deadline - now, INFINITE - 1));
}

// One overlapped read or write of up to `size` bytes; `done` receives what was transferred.
IoStatus Transfer(HANDLE pipe, bool write, void* buffer, DWORD size, uint64_t deadline, DWORD& done) {
    // A manual-reset event of its own for each transfer, so the wait below can't be woken by other
    // I/O on the same pipe.
    rz::UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) return IoStatus::Broken;
    OVERLAPPED overlapped = {};
    overlapped.hEvent = event.get();
    done = 0;
    const BOOL started = write ? ::WriteFile(pipe, buffer, size, nullptr, &overlapped)
                               : ::ReadFile(pipe, buffer, size, nullptr, &overlapped);
    // A transfer that finishes at once signals the event too, so both cases go on through the same
    // wait.
    if (!started && ::GetLastError() != ERROR_IO_PENDING) return IoStatus::Broken;
    if (::WaitForSingleObject(event.get(), Remaining(deadline)) != WAIT_OBJECT_0) {
        // The buffer must not be written after we return: cancel and wait for the cancellation.
        ::CancelIo(pipe);
        ::GetOverlappedResult(pipe, &overlapped, &done, TRUE);
        return IoStatus::TimedOut;
    }
    if (!::GetOverlappedResult(pipe, &overlapped, &done, FALSE)) {
        return ::GetLastError() == ERROR_MORE_DATA ? IoStatus::Ok : IoStatus::Broken;
    }
    // Nothing transferred although bytes were asked for counts as a broken connection; it also
    // keeps the loops in the callers from spinning without progress.
    return done == 0 && size != 0 ? IoStatus::Broken : IoStatus::Ok;
}

IoStatus ReadExact(HANDLE pipe, uint8_t* buffer, size_t size, uint64_t deadline) {
    // A transfer may deliver less than asked, so the loop goes on with the rest: of 100 bytes, a
    // first read of 60 leaves 40. Size 0 returns Ok without touching the pipe, which suits an
    // empty payload.
    while (size > 0) {
        DWORD done = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 20));
        if (IoStatus status = Transfer(pipe, false, buffer, chunk, deadline, done); status != IoStatus::Ok)
            return status;
        buffer += done;
        size -= done;
    }
    return IoStatus::Ok;
}

}  // namespace

uint64_t DeadlineAfter(uint32_t milliseconds) { return ::GetTickCount64() + milliseconds; }

IoStatus OpenPipe(const std::wstring& pipeName, uint64_t deadline, rz::UniqueFile& pipe) {
    for (;;) {
        // Identification only: the server may learn who we are but cannot act as us.
        pipe.reset(::CreateFileW(pipeName.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, 0, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                 nullptr));
        if (pipe) break;
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return IoStatus::NotFound;
        if (error != ERROR_PIPE_BUSY) return IoStatus::Broken;
        // Every instance is busy for a moment: wait for one, then try again.
        const DWORD left = Remaining(deadline);
        if (left == 0) return IoStatus::TimedOut;
        ::WaitNamedPipeW(pipeName.c_str(), std::min<DWORD>(left, 250));
    }
    // Anyone could have created a pipe of this name, so its owner is checked before the caller
    // gets to send anything.
    if (!IsOwnedByCurrentUser(pipe.get())) {
        pipe.reset();
        return IoStatus::Broken;
    }
    return IoStatus::Ok;
}

IoStatus WriteMessage(HANDLE pipe, const Message& message, uint64_t deadline) {
    const auto bytes = EncodeMessage(message);
    if (!bytes) return IoStatus::BadFrame;
    size_t offset = 0;
    while (offset < bytes->size()) {
        DWORD done = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes->size() - offset, 1u << 20));
        auto* data = const_cast<uint8_t*>(bytes->data() + offset);
        if (IoStatus status = Transfer(pipe, true, data, chunk, deadline, done); status != IoStatus::Ok) return status;
        offset += done;
    }
    return IoStatus::Ok;
}

IoStatus ReadMessage(HANDLE pipe, Kind expected, uint64_t deadline, Message& message) {
    uint8_t header[kHeaderSize];
    if (IoStatus status = ReadExact(pipe, header, sizeof header, deadline); status != IoStatus::Ok) return status;
    const auto decoded = DecodeHeader(header, sizeof header);
    // The kind and size are checked before the payload is allocated, so a header can't demand more
    // than kMaxPayload.
    if (!decoded || decoded->kind != expected) return IoStatus::BadFrame;
    std::vector<uint8_t> payload(decoded->payloadSize);
    if (IoStatus status = ReadExact(pipe, payload.data(), payload.size(), deadline); status != IoStatus::Ok)
        return status;
    auto parsed = DecodePayload(expected, payload.data(), payload.size());
    if (!parsed) return IoStatus::BadFrame;
    // The caller's message changes only here, after everything has parsed; on any failure it keeps
    // its old content.
    message = std::move(*parsed);
    return IoStatus::Ok;
}

void AwaitPeerClose(HANDLE pipe, uint64_t deadline) {
    uint8_t scratch[64];
    DWORD done = 0;
    // Bytes that still arrive are read and dropped; the loop ends when a read fails, finds the end
    // closed or runs out of time.
    while (Transfer(pipe, false, scratch, sizeof scratch, deadline, done) == IoStatus::Ok) {
    }
}

}  // namespace pellix

// The messages that travel over a pipe: a 12-byte header (magic, kind, payload size) and a payload
// of length-prefixed fields. Readers trust nothing: every size is checked against what arrived and
// against the limits below, so a malformed or oversized message fails only its own exchange.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellix {

inline constexpr uint32_t kFrameMagic = 0x31584C50;  // "PLX1"
inline constexpr size_t kHeaderSize = 12;
inline constexpr uint32_t kMaxPayload = 16u << 20;
inline constexpr size_t kMaxName = 1024;

enum class Kind : uint16_t {
    CallRequest = 1,  // object, method, input bag
    CallReply = 2,    // result, output bag
    Event = 3,        // event name, flags, bag
    EventAck = 4,     // result
};

struct Message {
    Kind kind = Kind::CallRequest;
    std::wstring target;  // object, or event name
    std::wstring member;  // method
    int32_t value = 0;    // result, or event flags
    std::vector<uint8_t> bag;
};

// The whole message, header included; nothing when it would exceed the limits.
[[nodiscard]] std::optional<std::vector<uint8_t>> EncodeMessage(const Message& message);

// The payload size that a header announces; nothing for a wrong magic, an unknown kind or a size
// above the limit.
struct Header {
    Kind kind;
    uint32_t payloadSize;
};
[[nodiscard]] std::optional<Header> DecodeHeader(const uint8_t* data, size_t size);

// The message in a payload of the given kind; nothing when a field runs past the end, a name is
// too long or empty where one is needed, or bytes are left over.
[[nodiscard]] std::optional<Message> DecodePayload(Kind kind, const uint8_t* data, size_t size);

}  // namespace pellix

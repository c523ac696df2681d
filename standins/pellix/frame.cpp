#include "pellix/frame.h"

#include <cstring>

namespace pellix {
namespace {

class Writer {
public:
    void U16(uint16_t v) { Bytes(&v, sizeof v); }
    void U32(uint32_t v) { Bytes(&v, sizeof v); }
    void Text(const std::wstring& text) {
        U32(static_cast<uint32_t>(text.size()));
        for (wchar_t c : text) U16(static_cast<uint16_t>(c));
    }
    void Blob(const std::vector<uint8_t>& blob) {
        U32(static_cast<uint32_t>(blob.size()));
        Bytes(blob.data(), blob.size());
    }
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }
    std::vector<uint8_t> out;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}
    bool U32(uint32_t& v) { return Take(&v, sizeof v); }
    bool I32(int32_t& v) { return Take(&v, sizeof v); }
    bool Text(std::wstring& text, bool required) {
        uint32_t length = 0;
        if (!U32(length) || length > kMaxName || (required && length == 0) || length * 2ull > m_left) return false;
        text.resize(length);
        for (auto& c : text) {
            uint16_t unit = 0;
            Take(&unit, sizeof unit);
            c = static_cast<wchar_t>(unit);
        }
        return true;
    }
    bool Blob(std::vector<uint8_t>& blob) {
        uint32_t size = 0;
        if (!U32(size) || size > m_left) return false;
        blob.assign(m_data, m_data + size);
        m_data += size;
        m_left -= size;
        return true;
    }
    bool AtEnd() const { return m_left == 0; }

private:
    bool Take(void* out, size_t size) {
        if (size > m_left) return false;
        std::memcpy(out, m_data, size);
        m_data += size;
        m_left -= size;
        return true;
    }
    const uint8_t* m_data;
    size_t m_left;
};

bool KnownKind(uint16_t kind) { return kind >= uint16_t(Kind::CallRequest) && kind <= uint16_t(Kind::EventAck); }

}  // namespace

std::optional<std::vector<uint8_t>> EncodeMessage(const Message& message) {
    if (message.target.size() > kMaxName || message.member.size() > kMaxName) return std::nullopt;
    if (message.bag.size() > kMaxPayload) return std::nullopt;
    Writer payload;
    switch (message.kind) {
        case Kind::CallRequest:
            payload.Text(message.target);
            payload.Text(message.member);
            payload.Blob(message.bag);
            break;
        case Kind::CallReply:
            payload.U32(static_cast<uint32_t>(message.value));
            payload.Blob(message.bag);
            break;
        case Kind::Event:
            payload.Text(message.target);
            payload.U32(static_cast<uint32_t>(message.value));
            payload.Blob(message.bag);
            break;
        case Kind::EventAck:
            payload.U32(static_cast<uint32_t>(message.value));
            break;
    }
    if (payload.out.size() > kMaxPayload) return std::nullopt;
    Writer frame;
    frame.U32(kFrameMagic);
    frame.U16(static_cast<uint16_t>(message.kind));
    frame.U16(0);
    frame.U32(static_cast<uint32_t>(payload.out.size()));
    frame.Bytes(payload.out.data(), payload.out.size());
    return std::move(frame.out);
}

std::optional<Header> DecodeHeader(const uint8_t* data, size_t size) {
    if (!data || size < kHeaderSize) return std::nullopt;
    uint32_t magic, payloadSize;
    uint16_t kind;
    std::memcpy(&magic, data, 4);
    std::memcpy(&kind, data + 4, 2);
    std::memcpy(&payloadSize, data + 8, 4);
    if (magic != kFrameMagic || !KnownKind(kind) || payloadSize > kMaxPayload) return std::nullopt;
    return Header{static_cast<Kind>(kind), payloadSize};
}

std::optional<Message> DecodePayload(Kind kind, const uint8_t* data, size_t size) {
    Reader in(data, data ? size : 0);
    Message m;
    m.kind = kind;
    bool ok = false;
    switch (kind) {
        case Kind::CallRequest:
            ok = in.Text(m.target, true) && in.Text(m.member, true) && in.Blob(m.bag);
            break;
        case Kind::CallReply:
            ok = in.I32(m.value) && in.Blob(m.bag);
            break;
        case Kind::Event:
            ok = in.Text(m.target, true) && in.I32(m.value) && in.Blob(m.bag);
            break;
        case Kind::EventAck:
            ok = in.I32(m.value);
            break;
    }
    if (!ok || !in.AtEnd()) return std::nullopt;
    return m;
}

}  // namespace pellix

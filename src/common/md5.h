// MD5 digests (RFC 1321), for the names and identities of files; not for anything secret.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

class KMd5 {
public:
    using Digest = std::array<uint8_t, 16>;

    KMd5() { Init(); }

    void Init();
    void Update(const void* data, size_t length);
    // Writes the digest and starts the context afresh.
    void Final(uint8_t digest[16]);

    // The digest of `bytes` at once, and as 32 lower-case hex digits.
    [[nodiscard]] static Digest Of(std::string_view bytes);
    [[nodiscard]] static std::wstring HexOf(std::string_view bytes);

private:
    void Transform(const uint8_t block[64]);

    uint32_t m_state[4];
    uint64_t m_bitCount;
    uint8_t m_buffer[64];
};

}  // namespace rz

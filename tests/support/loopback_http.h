// The web server on loopback that the test run starts beside the test programs: its addresses,
// and its test authority, which a test may trust for as long as it holds a TrustedAuthority.
#pragma once

#include "common/win.h"

#include <string>
#include <vector>

namespace rz::test {

struct LoopbackHttp {
    // Plain HTTP, HTTPS with a certificate of the test authority, HTTPS with an untrusted one.
    int httpPort = 0;
    int trustedTlsPort = 0;
    int untrustedTlsPort = 0;
    std::vector<unsigned char> authority;  // DER
};

// False when the server's files are missing: then the run did not start it.
bool FindLoopbackHttp(LoopbackHttp& server);

// The sample body that the server's /file path answers.
[[nodiscard]] std::string LoopbackSampleBody();

// Adds a certificate to the user's trusted roots and takes it away again.
class TrustedAuthority {
public:
    explicit TrustedAuthority(const std::vector<unsigned char>& der);
    TrustedAuthority(const TrustedAuthority&) = delete;
    TrustedAuthority& operator=(const TrustedAuthority&) = delete;
    ~TrustedAuthority();
    [[nodiscard]] bool added() const noexcept { return m_certificate != nullptr; }

private:
    void* m_store = nullptr;
    const void* m_certificate = nullptr;
};

}  // namespace rz::test

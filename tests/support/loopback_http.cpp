#include "support/loopback_http.h"

#include <wincrypt.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace rz::test {
namespace {

std::wstring ServerFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + L"loopback_http\\";
}

}  // namespace

bool FindLoopbackHttp(LoopbackHttp& server) {
    const std::wstring folder = ServerFolder();
    std::ifstream ports(std::filesystem::path(folder + L"loopback_http.txt"));
    if (!(ports >> server.httpPort >> server.trustedTlsPort >> server.untrustedTlsPort)) return false;
    std::ifstream authority(std::filesystem::path(folder + L"loopback_ca.der"), std::ios::binary);
    server.authority.assign(std::istreambuf_iterator<char>(authority), std::istreambuf_iterator<char>());
    return !server.authority.empty();
}

std::string LoopbackSampleBody() {
    std::string body(5000, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 251);
    return body;
}

TrustedAuthority::TrustedAuthority(const std::vector<unsigned char>& der) {
    HCERTSTORE store =
        ::CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    if (!store) return;
    PCCERT_CONTEXT added = nullptr;
    if (!::CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()),
                                            CERT_STORE_ADD_REPLACE_EXISTING, &added)) {
        ::CertCloseStore(store, 0);
        return;
    }
    // A registry store writes its changes when told to or when closed; the chain engine reads
    // the registry.
    ::CertControlStore(store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
    m_store = store;
    m_certificate = added;
}

TrustedAuthority::~TrustedAuthority() {
    if (m_certificate) ::CertDeleteCertificateFromStore(static_cast<PCCERT_CONTEXT>(m_certificate));
    if (m_store) {
        ::CertControlStore(static_cast<HCERTSTORE>(m_store), 0, CERT_STORE_CTRL_COMMIT, nullptr);
        ::CertCloseStore(static_cast<HCERTSTORE>(m_store), 0);
    }
}

}  // namespace rz::test

// The suite's update proxy, read from its settings when the object is made, for the download
// library. Without a proxy in the settings it has neither server nor authentication.
#pragma once

#include "common/mendor/proxy_settings.h"
#include "common/unknown_impl.h"
#include "suite/mendor.h"

namespace rz::mendor {

// The library's server type for a type of the update settings.
[[nodiscard]] int LibraryProxyType(int settingsType);

class KVelmFixProxy final : public IUnknownImpl<KVelmFixProxy, suite::mendor::IFixProxy> {
public:
    KVelmFixProxy();
    // For settings that the caller has already read.
    explicit KVelmFixProxy(const UpdateProxySettings* settings);

    HRESULT STDMETHODCALLTYPE GetServer(suite::mendor::IFixServer** server) override;
    HRESULT STDMETHODCALLTYPE GetAuth(suite::mendor::IFixAuth** auth) override;
    void STDMETHODCALLTYPE Destroy() override { delete this; }

private:
    void Build(const UpdateProxySettings* settings);

    RefPtr<suite::mendor::IFixServer> m_server;
    RefPtr<suite::mendor::IFixAuth> m_auth;
};

}  // namespace rz::mendor

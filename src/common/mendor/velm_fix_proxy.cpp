#include "common/mendor/velm_fix_proxy.h"

#include "common/mendor/velm_fix_auth_info.h"
#include "common/mendor/velm_fix_server_info.h"
#include "common/text.h"

#include <cstdlib>

namespace rz::mendor {
namespace {

template <typename I>
HRESULT HandOut(const RefPtr<I>& held, I** out) {
    if (!out) return E_INVALIDARG;
    *out = held.get();
    if (!*out) return E_NOINTERFACE;
    (*out)->AddRef();
    return S_OK;
}

std::wstring Wide(const std::string& text) { return CodePageToWide(text, CP_THREAD_ACP); }

UpdateProxySettings* ReadOrNull(UpdateProxySettings& settings) {
    return ReadUpdateProxySettings(settings) ? &settings : nullptr;
}

}  // namespace

int LibraryProxyType(int settingsType) {
    switch (settingsType) {
        case kUpdateProxyHttp:
            return suite::mendor::kProxyHttp;
        case kUpdateProxySocks:
            return suite::mendor::kProxySocks;
        default:
            return suite::mendor::kProxyNone;
    }
}

KVelmFixProxy::KVelmFixProxy() {
    UpdateProxySettings settings;
    Build(ReadOrNull(settings));
}

KVelmFixProxy::KVelmFixProxy(const UpdateProxySettings* settings) { Build(settings); }

void KVelmFixProxy::Build(const UpdateProxySettings* settings) {
    if (!settings) return;
    const auto port = static_cast<unsigned short>(std::strtol(settings->port.c_str(), nullptr, 10));
    m_server = RefPtr<suite::mendor::IFixServer>(
        new KVelmFixServerInfo(Wide(settings->host), port, LibraryProxyType(settings->type)));
    if (settings->authenticate)
        m_auth =
            RefPtr<suite::mendor::IFixAuth>(new KVelmFixAuthInfo(Wide(settings->userName), Wide(settings->password)));
}

HRESULT KVelmFixProxy::GetServer(suite::mendor::IFixServer** server) { return HandOut(m_server, server); }
HRESULT KVelmFixProxy::GetAuth(suite::mendor::IFixAuth** auth) { return HandOut(m_auth, auth); }

}  // namespace rz::mendor

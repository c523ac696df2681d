// The proxy server as the download library reads it.
#pragma once

#include "common/unknown_impl.h"
#include "suite/mendor.h"

#include <string>

namespace rz::mendor {

class KVelmFixServerInfo final : public IUnknownImpl<KVelmFixServerInfo, suite::mendor::IFixServer> {
public:
    KVelmFixServerInfo(std::wstring host, unsigned short port, int type)
        : m_host(std::move(host)), m_port(port), m_type(type) {}

    int STDMETHODCALLTYPE Type() override { return m_type; }
    const wchar_t* STDMETHODCALLTYPE Host() override { return m_host.c_str(); }
    unsigned short STDMETHODCALLTYPE Port() override { return m_port; }
    void STDMETHODCALLTYPE Destroy() override { delete this; }

private:
    std::wstring m_host;
    unsigned short m_port;
    int m_type;
};

}  // namespace rz::mendor

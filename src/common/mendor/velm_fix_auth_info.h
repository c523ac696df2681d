// The proxy's user name and password as the download library reads them.
#pragma once

#include "common/unknown_impl.h"
#include "suite/mendor.h"

#include <string>

namespace rz::mendor {

class KVelmFixAuthInfo final : public IUnknownImpl<KVelmFixAuthInfo, suite::mendor::IFixAuth> {
public:
    KVelmFixAuthInfo(std::wstring userName, std::wstring password)
        : m_userName(std::move(userName)), m_password(std::move(password)) {}
    ~KVelmFixAuthInfo() { ::SecureZeroMemory(m_password.data(), m_password.size() * sizeof(wchar_t)); }

    const wchar_t* STDMETHODCALLTYPE UserName() override { return m_userName.c_str(); }
    const wchar_t* STDMETHODCALLTYPE Password() override { return m_password.c_str(); }
    long STDMETHODCALLTYPE Reserved() override { return 0; }
    void STDMETHODCALLTYPE Destroy() override { delete this; }

private:
    std::wstring m_userName;
    std::wstring m_password;
};

}  // namespace rz::mendor

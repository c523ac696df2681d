// One request of the download library: HTTP over WinHTTP, with the caller's method, headers,
// body, proxy and response sink. Redirections are followed and certificates checked as WinHTTP
// does by default.
#pragma once

#include "common/unknown_impl.h"
#include "suite/mendor.h"

#include <string>
#include <vector>

namespace mendor {

class HttpRequest final : public rz::IUnknownImpl<HttpRequest, suite::mendor::IFixHttpRequest> {
public:
    void STDMETHODCALLTYPE Reserved3() override {}
    HRESULT STDMETHODCALLTYPE SetMethod(const wchar_t* method) override;
    HRESULT STDMETHODCALLTYPE SetNumber(int number) override;
    HRESULT STDMETHODCALLTYPE SetBody(const void* data, unsigned long length, const wchar_t* contentType) override;
    HRESULT STDMETHODCALLTYPE AddHeader(const wchar_t* line) override;
    HRESULT STDMETHODCALLTYPE SetProxy(suite::mendor::IFixProxy* proxy) override;
    HRESULT STDMETHODCALLTYPE SetWriter(suite::mendor::IFixHttpWrite* writer) override;
    void STDMETHODCALLTYPE Reserved10() override {}
    int STDMETHODCALLTYPE Send(const wchar_t* url) override;
    int STDMETHODCALLTYPE ErrorCode() override { return m_error; }

private:
    // 0 when the whole body reached the sink with a success status; else why not.
    int Transfer(const wchar_t* url);

    std::wstring m_method;
    std::wstring m_headers;
    std::vector<char> m_body;
    rz::RefPtr<suite::mendor::IFixProxy> m_proxy;
    rz::RefPtr<suite::mendor::IFixHttpWrite> m_writer;
    int m_error = 0;
};

}  // namespace mendor

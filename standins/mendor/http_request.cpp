#include "mendor/http_request.h"

#include "common/handle.h"
#include "common/text.h"

#include <winhttp.h>

#include <algorithm>

namespace mendor {
namespace {

constexpr wchar_t kUserAgent[] = L"mendor";
constexpr DWORD kReadBlockBytes = 16 * 1024;

struct InternetTraits {
    static HINTERNET Invalid() noexcept { return nullptr; }
    static void Close(HINTERNET handle) noexcept { ::WinHttpCloseHandle(handle); }
};
using UniqueInternet = rz::Owned<HINTERNET, InternetTraits>;

int LastError() {
    const DWORD error = ::GetLastError();
    return error ? int(error) : ERROR_WINHTTP_INTERNAL_ERROR;
}

bool QueryNumber(HINTERNET request, DWORD level, DWORD& value) {
    DWORD size = sizeof(value);
    return ::WinHttpQueryHeaders(request, level | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &value,
                                 &size, WINHTTP_NO_HEADER_INDEX);
}

}  // namespace

HRESULT HttpRequest::SetMethod(const wchar_t* method) {
    m_method = method ? method : L"";
    std::transform(m_method.begin(), m_method.end(), m_method.begin(), [](wchar_t c) { return ::towupper(c); });
    return S_OK;
}

// The number says nothing about how this library makes a request.
HRESULT HttpRequest::SetNumber(int) { return S_OK; }

HRESULT HttpRequest::SetBody(const void* data, unsigned long length, const wchar_t* contentType) {
    if (length && !data) return E_INVALIDARG;
    m_body.assign(static_cast<const char*>(data), static_cast<const char*>(data) + (data ? length : 0));
    if (contentType && *contentType) AddHeader((std::wstring(L"Content-Type: ") + contentType).c_str());
    return S_OK;
}

HRESULT HttpRequest::AddHeader(const wchar_t* line) {
    if (!line) return E_INVALIDARG;
    // One line each: a line break inside would start a header of its own.
    if (std::wstring_view(line).find_first_of(L"\r\n") != std::wstring_view::npos) return E_INVALIDARG;
    m_headers += line;
    m_headers += L"\r\n";
    return S_OK;
}

HRESULT HttpRequest::SetProxy(suite::mendor::IFixProxy* proxy) {
    m_proxy = rz::RefPtr<suite::mendor::IFixProxy>(proxy);
    return S_OK;
}

HRESULT HttpRequest::SetWriter(suite::mendor::IFixHttpWrite* writer) {
    m_writer = rz::RefPtr<suite::mendor::IFixHttpWrite>(writer);
    return S_OK;
}

int HttpRequest::Send(const wchar_t* url) {
    m_error = url ? Transfer(url) : ERROR_WINHTTP_INVALID_URL;
    return m_error == 0 ? 1 : 0;
}

int HttpRequest::Transfer(const wchar_t* url) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
    if (!::WinHttpCrackUrl(url, 0, 0, &parts)) return LastError();
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    rz::RefPtr<suite::mendor::IFixServer> server;
    rz::RefPtr<suite::mendor::IFixAuth> auth;
    if (m_proxy) {
        suite::mendor::IFixServer* got = nullptr;
        if (SUCCEEDED(m_proxy->GetServer(&got))) server = rz::RefPtr<suite::mendor::IFixServer>::Adopt(got);
        suite::mendor::IFixAuth* gotAuth = nullptr;
        if (SUCCEEDED(m_proxy->GetAuth(&gotAuth))) auth = rz::RefPtr<suite::mendor::IFixAuth>::Adopt(gotAuth);
    }
    const int proxyType = server ? server->Type() : suite::mendor::kProxyNone;
    // WinHTTP speaks to HTTP proxies only.
    if (proxyType == suite::mendor::kProxySocks) return ERROR_NOT_SUPPORTED;
    const std::wstring proxyName = proxyType == suite::mendor::kProxyHttp && server->Host()
                                       ? rz::Format(L"%s:%u", server->Host(), unsigned(server->Port()))
                                       : std::wstring();

    UniqueInternet session(proxyName.empty() ? ::WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)
                                             : ::WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                                                             proxyName.c_str(), WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return LastError();
    UniqueInternet connection(::WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
    if (!connection) return LastError();
    const std::wstring method = m_method.empty() ? L"GET" : m_method;
    UniqueInternet request(::WinHttpOpenRequest(connection.get(), method.c_str(), path.c_str(), nullptr,
                                                WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!request) return LastError();
    if (!proxyName.empty() && auth) {
        const wchar_t* user = auth->UserName();
        const wchar_t* password = auth->Password();
        if (user && !::WinHttpSetOption(request.get(), WINHTTP_OPTION_PROXY_USERNAME, const_cast<wchar_t*>(user),
                                        DWORD(wcslen(user))))
            return LastError();
        if (password && !::WinHttpSetOption(request.get(), WINHTTP_OPTION_PROXY_PASSWORD,
                                            const_cast<wchar_t*>(password), DWORD(wcslen(password))))
            return LastError();
    }
    if (!::WinHttpSendRequest(request.get(), m_headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : m_headers.c_str(),
                              m_headers.empty() ? 0 : DWORD(-1L), m_body.empty() ? nullptr : m_body.data(),
                              DWORD(m_body.size()), DWORD(m_body.size()), 0) ||
        !::WinHttpReceiveResponse(request.get(), nullptr))
        return LastError();

    DWORD status = 0;
    if (!QueryNumber(request.get(), WINHTTP_QUERY_STATUS_CODE, status)) return LastError();
    if (status < 200 || status > 299) return int(status);
    DWORD length = 0;
    const bool lengthGiven = QueryNumber(request.get(), WINHTTP_QUERY_CONTENT_LENGTH, length);

    std::vector<char> block(kReadBlockBytes);
    uint64_t total = 0;
    for (;;) {
        DWORD read = 0;
        if (!::WinHttpReadData(request.get(), block.data(), DWORD(block.size()), &read)) return LastError();
        if (read == 0) break;
        total += read;
        if (m_writer) m_writer->Write(block.data(), read);
    }
    if (lengthGiven && total != length) return ERROR_WINHTTP_CONNECTION_ERROR;
    return 0;
}

}  // namespace mendor

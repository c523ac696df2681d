// The HTTP stack over winhttp.dll.
#include "common/http/http_stack.h"

#include "common/http/stack_steps.h"
#include "common/win.h"

#include <winhttp.h>

namespace rz::http {
namespace {

// The entries are looked up all together: a library that lacks any one of them is not used.
struct WinHttpEntries {
    decltype(&::WinHttpOpen) open;
    decltype(&::WinHttpConnect) connect;
    decltype(&::WinHttpOpenRequest) openRequest;
    decltype(&::WinHttpAddRequestHeaders) addRequestHeaders;
    decltype(&::WinHttpSendRequest) sendRequest;
    decltype(&::WinHttpReceiveResponse) receiveResponse;
    decltype(&::WinHttpQueryHeaders) queryHeaders;
    decltype(&::WinHttpReadData) readData;
    decltype(&::WinHttpCloseHandle) closeHandle;
    decltype(&::WinHttpCrackUrl) crackUrl;
    decltype(&::WinHttpSetOption) setOption;
    decltype(&::WinHttpSetTimeouts) setTimeouts;
    decltype(&::WinHttpQueryOption) queryOption;

    bool Bind(HMODULE module) {
        bool all = true;
        all &= BindEntry(module, open, "WinHttpOpen");
        all &= BindEntry(module, connect, "WinHttpConnect");
        all &= BindEntry(module, openRequest, "WinHttpOpenRequest");
        all &= BindEntry(module, addRequestHeaders, "WinHttpAddRequestHeaders");
        all &= BindEntry(module, sendRequest, "WinHttpSendRequest");
        all &= BindEntry(module, receiveResponse, "WinHttpReceiveResponse");
        all &= BindEntry(module, queryHeaders, "WinHttpQueryHeaders");
        all &= BindEntry(module, readData, "WinHttpReadData");
        all &= BindEntry(module, closeHandle, "WinHttpCloseHandle");
        all &= BindEntry(module, crackUrl, "WinHttpCrackUrl");
        all &= BindEntry(module, setOption, "WinHttpSetOption");
        all &= BindEntry(module, setTimeouts, "WinHttpSetTimeouts");
        all &= BindEntry(module, queryOption, "WinHttpQueryOption");
        return all;
    }
};

class WinHttpStack final : public HttpStack {
public:
    WinHttpStack(UniqueModule module, const WinHttpEntries& entries) : m_module(std::move(module)), m_api(entries) {}

    void* OpenSession() override {
        return m_api.open(kUserAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                          0);
    }
    void* Connect(void* session, const std::wstring& host, uint16_t port) override {
        return m_api.connect(session, host.c_str(), port, 0);
    }
    void* OpenRequest(void* connection, const std::wstring& path, bool secure) override {
        return m_api.openRequest(connection, kRequestVerb, path.c_str(), kProtocolVersion, WINHTTP_NO_REFERER,
                                 WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0);
    }
    bool Send(void* request) override {
        return m_api.sendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
               m_api.receiveResponse(request, nullptr);
    }
    bool QueryNumber(void* request, NumberHeader header, uint32_t& value) override {
        const DWORD level =
            header == NumberHeader::StatusCode ? WINHTTP_QUERY_STATUS_CODE : WINHTTP_QUERY_CONTENT_LENGTH;
        DWORD number = 0;
        DWORD size = sizeof(number);
        if (!m_api.queryHeaders(request, level | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &number,
                                &size, WINHTTP_NO_HEADER_INDEX))
            return false;
        value = number;
        return true;
    }
    bool Read(void* request, void* buffer, uint32_t size, uint32_t& read) override {
        return ReadWith(m_api.readData, request, buffer, size, read);
    }
    void Close(void* handle) override {
        if (handle) m_api.closeHandle(handle);
    }
    bool SplitUrl(const wchar_t* url, UrlParts& parts) override {
        return SplitUrlWith<URL_COMPONENTS>(
            [&](URL_COMPONENTS& components) { return m_api.crackUrl(url, 0, ICU_ESCAPE, &components) != FALSE; },
            INTERNET_SCHEME_HTTPS, parts);
    }

private:
    UniqueModule m_module;
    WinHttpEntries m_api;
};

}  // namespace

std::unique_ptr<HttpStack> LoadWinHttpStack(const std::wstring& systemDir) {
    return LoadStack<WinHttpStack, WinHttpEntries>(systemDir, L"winhttp.dll");
}

}  // namespace rz::http

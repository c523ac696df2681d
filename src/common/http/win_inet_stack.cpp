// The HTTP stack over wininet.dll, used where winhttp.dll is missing or incomplete.
#include "common/http/http_stack.h"

#include "common/http/stack_steps.h"
#include "common/win.h"

#include <wininet.h>

namespace rz::http {
namespace {

// The session flag the product has always opened its WinINet sessions with.
constexpr DWORD kSessionFlags = INTERNET_FLAG_MAKE_PERSISTENT;

struct WinInetEntries {
    decltype(&::InternetOpenW) open;
    decltype(&::InternetConnectW) connect;
    decltype(&::HttpOpenRequestW) openRequest;
    decltype(&::HttpAddRequestHeadersW) addRequestHeaders;
    decltype(&::HttpSendRequestW) sendRequest;
    decltype(&::HttpQueryInfoW) queryInfo;
    decltype(&::InternetReadFile) readFile;
    decltype(&::InternetCloseHandle) closeHandle;
    decltype(&::InternetCrackUrlW) crackUrl;
    decltype(&::InternetSetOptionW) setOption;
    decltype(&::InternetQueryOptionW) queryOption;

    bool Bind(HMODULE module) {
        bool all = true;
        all &= BindEntry(module, open, "InternetOpenW");
        all &= BindEntry(module, connect, "InternetConnectW");
        all &= BindEntry(module, openRequest, "HttpOpenRequestW");
        all &= BindEntry(module, addRequestHeaders, "HttpAddRequestHeadersW");
        all &= BindEntry(module, sendRequest, "HttpSendRequestW");
        all &= BindEntry(module, queryInfo, "HttpQueryInfoW");
        all &= BindEntry(module, readFile, "InternetReadFile");
        all &= BindEntry(module, closeHandle, "InternetCloseHandle");
        all &= BindEntry(module, crackUrl, "InternetCrackUrlW");
        all &= BindEntry(module, setOption, "InternetSetOptionW");
        all &= BindEntry(module, queryOption, "InternetQueryOptionW");
        return all;
    }
};

class WinInetStack final : public HttpStack {
public:
    WinInetStack(UniqueModule module, const WinInetEntries& entries) : m_module(std::move(module)), m_api(entries) {}

    void* OpenSession() override {
        return m_api.open(kUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, kSessionFlags);
    }
    void* Connect(void* session, const std::wstring& host, uint16_t port) override {
        return m_api.connect(session, host.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    }
    void* OpenRequest(void* connection, const std::wstring& path, bool secure) override {
        return m_api.openRequest(connection, kRequestVerb, path.c_str(), kProtocolVersion, nullptr, nullptr,
                                 secure ? INTERNET_FLAG_SECURE : 0, 0);
    }
    bool Send(void* request) override { return m_api.sendRequest(request, nullptr, 0, nullptr, 0); }
    bool QueryNumber(void* request, NumberHeader header, uint32_t& value) override {
        const DWORD level = header == NumberHeader::StatusCode ? HTTP_QUERY_STATUS_CODE : HTTP_QUERY_CONTENT_LENGTH;
        DWORD number = 0;
        DWORD size = sizeof(number);
        if (!m_api.queryInfo(request, level | HTTP_QUERY_FLAG_NUMBER, &number, &size, nullptr)) return false;
        value = number;
        return true;
    }
    bool Read(void* request, void* buffer, uint32_t size, uint32_t& read) override {
        return ReadWith(m_api.readFile, request, buffer, size, read);
    }
    void Close(void* handle) override {
        if (handle) m_api.closeHandle(handle);
    }
    bool SplitUrl(const wchar_t* url, UrlParts& parts) override {
        return SplitUrlWith<URL_COMPONENTSW>(
            [&](URL_COMPONENTSW& components) { return m_api.crackUrl(url, 0, ICU_ESCAPE, &components) != FALSE; },
            INTERNET_SCHEME_HTTPS, parts);
    }

private:
    UniqueModule m_module;
    WinInetEntries m_api;
};

}  // namespace

std::unique_ptr<HttpStack> LoadWinInetStack(const std::wstring& systemDir) {
    return LoadStack<WinInetStack, WinInetEntries>(systemDir, L"wininet.dll");
}

}  // namespace rz::http

// The HTTP stack over wininet.dll, used where winhttp.dll is missing or incomplete.
#include "common/http/http_stack.h"

#include "common/handle.h"
#include "common/lazy_library.h"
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
        const auto get = [module](auto& entry, const char* name) {
            entry = ProcAs<std::remove_reference_t<decltype(entry)>>(::GetProcAddress(module, name));
            return entry != nullptr;
        };
        bool all = true;
        all &= get(open, "InternetOpenW");
        all &= get(connect, "InternetConnectW");
        all &= get(openRequest, "HttpOpenRequestW");
        all &= get(addRequestHeaders, "HttpAddRequestHeadersW");
        all &= get(sendRequest, "HttpSendRequestW");
        all &= get(queryInfo, "HttpQueryInfoW");
        all &= get(readFile, "InternetReadFile");
        all &= get(closeHandle, "InternetCloseHandle");
        all &= get(crackUrl, "InternetCrackUrlW");
        all &= get(setOption, "InternetSetOptionW");
        all &= get(queryOption, "InternetQueryOptionW");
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
        DWORD got = 0;
        const bool ok = m_api.readFile(request, buffer, size, &got);
        read = ok ? got : 0;
        return ok;
    }
    void Close(void* handle) override {
        if (handle) m_api.closeHandle(handle);
    }
    bool SplitUrl(const wchar_t* url, UrlParts& parts) override {
        std::wstring host(kUrlFieldChars, L'\0'), path(kUrlFieldChars, L'\0'), extra(kUrlFieldChars, L'\0');
        URL_COMPONENTSW components{};
        components.dwStructSize = sizeof(components);
        components.lpszHostName = host.data();
        components.dwHostNameLength = kUrlFieldChars;
        components.lpszUrlPath = path.data();
        components.dwUrlPathLength = kUrlFieldChars;
        components.lpszExtraInfo = extra.data();
        components.dwExtraInfoLength = kUrlFieldChars;
        if (!m_api.crackUrl(url, 0, ICU_ESCAPE, &components)) return false;
        host.resize(components.dwHostNameLength);
        path.resize(components.dwUrlPathLength);
        extra.resize(components.dwExtraInfoLength);
        parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
        parts.host = std::move(host);
        parts.port = components.nPort;
        parts.path = path + extra;
        return true;
    }

private:
    UniqueModule m_module;
    WinInetEntries m_api;
};

}  // namespace

std::unique_ptr<HttpStack> LoadWinInetStack(const std::wstring& systemDir) {
    UniqueModule module(::LoadLibraryW((systemDir + L"\\wininet.dll").c_str()));
    WinInetEntries entries{};
    if (!module || !entries.Bind(module.get())) return nullptr;
    return std::make_unique<WinInetStack>(std::move(module), entries);
}

}  // namespace rz::http

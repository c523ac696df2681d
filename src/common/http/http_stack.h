// One of the system's two HTTP stacks, loaded at run time from the system folder. Each stack
// lives in a source file of its own: the two sets of system headers do not compile together, and
// they number the https scheme differently, so only the stack itself reads its headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rz::http {

// An address split into what a request needs.
struct UrlParts {
    bool secure = false;  // the scheme is https, in any case
    std::wstring host;
    uint16_t port = 0;
    std::wstring path;  // the path with its query
};

enum class NumberHeader { StatusCode, ContentLength };

// Handles are the stack's own; null means failure. Every operation is synchronous.
class HttpStack {
public:
    virtual ~HttpStack() = default;
    virtual void* OpenSession() = 0;
    virtual void* Connect(void* session, const std::wstring& host, uint16_t port) = 0;
    // A GET of the path over HTTP/1.1, on the secure channel with the stack's standard
    // certificate checks when asked.
    virtual void* OpenRequest(void* connection, const std::wstring& path, bool secure) = 0;
    // Sends the request without extra headers or body and waits until the response has begun.
    virtual bool Send(void* request) = 0;
    virtual bool QueryNumber(void* request, NumberHeader header, uint32_t& value) = 0;
    // False when the read failed; `read` 0 with true means the body has ended.
    virtual bool Read(void* request, void* buffer, uint32_t size, uint32_t& read) = 0;
    virtual void Close(void* handle) = 0;
    virtual bool SplitUrl(const wchar_t* url, UrlParts& parts) = 0;
};

// The stack from "winhttp.dll" or "wininet.dll" in `systemDir` (no trailing separator); null
// unless the library loaded and offers every entry the client uses.
[[nodiscard]] std::unique_ptr<HttpStack> LoadWinHttpStack(const std::wstring& systemDir);
[[nodiscard]] std::unique_ptr<HttpStack> LoadWinInetStack(const std::wstring& systemDir);

// Host and path fields of the address split are cut at this many characters.
inline constexpr uint32_t kUrlFieldChars = 1024;
inline constexpr wchar_t kUserAgent[] = L"TamAgent";
inline constexpr wchar_t kRequestVerb[] = L"GET";
inline constexpr wchar_t kProtocolVersion[] = L"HTTP/1.1";

}  // namespace rz::http

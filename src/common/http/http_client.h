// A small HTTP GET client that downloads one resource into a file over the system's own HTTP
// stacks: WinHTTP when it is complete, WinINet otherwise. Redirections, time-outs and proxies are
// the stacks' defaults. One client a download, used on the caller's thread.
#pragma once

#include "common/http/http_stack.h"

#include <memory>

namespace rz {

class KHttpClient {
public:
    enum class Stack { WinHttp, WinInet };

    KHttpClient() = default;
    KHttpClient(const KHttpClient&) = delete;
    KHttpClient& operator=(const KHttpClient&) = delete;
    ~KHttpClient() { Uninit(); }

    // Loads WinHTTP from the system folder, or WinINet when WinHTTP lacks an entry. Does nothing
    // when already initialised; false when neither stack is complete.
    bool Init();
    // Loads only the given stack, for a caller that must use one of them.
    bool InitStack(Stack stack);
    void Uninit();
    [[nodiscard]] bool IsInitialised() const noexcept { return m_stack != nullptr; }
    [[nodiscard]] bool UsesWinHttp() const noexcept { return m_useWinHttp; }

    // Splits a full address; false for a null address or one the stack cannot read.
    bool SplitUrl(const wchar_t* url, http::UrlParts& parts);
    // GET of `url` into a new file at `filePath`. True only for status 200 when every byte was
    // written and the body was complete: as long as its Content-Length, or, without one, ended
    // by the server rather than by a failed read. A failed download leaves what arrived.
    bool Download(const wchar_t* url, const wchar_t* filePath);

private:
    std::unique_ptr<http::HttpStack> m_stack;
    bool m_useWinHttp = true;
};

// Builds a client, downloads `url` into `filePath` and frees the client again.
bool HttpDownloadToFile(const wchar_t* url, const wchar_t* filePath);
inline bool DownloadUrlToFile(const wchar_t* url, const wchar_t* filePath) { return HttpDownloadToFile(url, filePath); }

}  // namespace rz

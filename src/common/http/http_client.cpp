#include "common/http/http_client.h"

#include "common/product_config/util_library.h"

#include "common/handle.h"
#include "common/win.h"

#include <utility>

namespace rz {
namespace {

constexpr uint32_t kReadBlockBytes = 1024;
constexpr uint32_t kStatusOk = 200;

std::wstring SystemDir() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    return length && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// A stack handle closed at the end of its scope. Declared session, connection, request, they
// close request first.
class StackHandle {
public:
    StackHandle(http::HttpStack& stack, void* handle) : m_stack(stack), m_handle(handle) {}
    StackHandle(const StackHandle&) = delete;
    StackHandle& operator=(const StackHandle&) = delete;
    ~StackHandle() { m_stack.Close(m_handle); }
    [[nodiscard]] void* get() const noexcept { return m_handle; }

private:
    http::HttpStack& m_stack;
    void* m_handle;
};

}  // namespace

bool KHttpClient::Init() {
    if (m_stack) return true;
    return InitStack(Stack::WinHttp) || InitStack(Stack::WinInet);
}

bool KHttpClient::InitStack(Stack stack) {
    Uninit();
    const std::wstring folder = SystemDir();
    if (folder.empty()) return false;
    m_stack = stack == Stack::WinHttp ? http::LoadWinHttpStack(folder) : http::LoadWinInetStack(folder);
    m_useWinHttp = stack == Stack::WinHttp;
    return m_stack != nullptr;
}

void KHttpClient::Uninit() {
    m_stack.reset();
    m_useWinHttp = true;
}

bool KHttpClient::SplitUrl(const wchar_t* url, http::UrlParts& parts) {
    if (!url || !m_stack) return false;
    return m_stack->SplitUrl(VelmTransferUrl(url).c_str(), parts);
}

bool KHttpClient::Download(const wchar_t* url, const wchar_t* filePath) {
    if (!filePath) return false;
    UniqueFile file(::CreateFileW(filePath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;

    http::UrlParts parts;
    if (!SplitUrl(url, parts)) return false;
    http::HttpStack& stack = *m_stack;
    StackHandle session(stack, stack.OpenSession());
    if (!session.get()) return false;
    StackHandle connection(stack, stack.Connect(session.get(), parts.host, parts.port));
    if (!connection.get()) return false;
    StackHandle request(stack, stack.OpenRequest(connection.get(), parts.path, parts.secure));
    if (!request.get() || !stack.Send(request.get())) return false;

    uint32_t status = 0;
    if (!stack.QueryNumber(request.get(), http::NumberHeader::StatusCode, status) || status != kStatusOk) return false;
    uint32_t contentLength = 0;
    if (!stack.QueryNumber(request.get(), http::NumberHeader::ContentLength, contentLength)) contentLength = 0;

    uint64_t total = 0;
    char block[kReadBlockBytes];
    for (;;) {
        uint32_t read = 0;
        if (!stack.Read(request.get(), block, sizeof(block), read)) {
            // Without a length only the server's orderly end tells a whole body from a cut one.
            if (contentLength == 0) return false;
            break;
        }
        if (read == 0) break;
        DWORD written = 0;
        if (!::WriteFile(file.get(), block, read, &written, nullptr) || written != read) return false;
        total += read;
    }
    return contentLength == 0 || total == contentLength;
}

bool HttpDownloadToFile(const wchar_t* url, const wchar_t* filePath) {
    KHttpClient client;
    client.Init();
    return client.Download(url, filePath);
}

}  // namespace rz

#include "mendor/channel.h"

#include "common/handle.h"
#include "common/safe_path.h"
#include "common/win.h"

#include <winhttp.h>

#include <string_view>
#include <vector>

namespace mendor {
namespace {

constexpr DWORD kBlockBytes = 16 * 1024;
constexpr int kFailed = -1;
constexpr int kCancelled = -2;

struct InternetTraits {
    static HINTERNET Invalid() noexcept { return nullptr; }
    static void Close(HINTERNET handle) noexcept { ::WinHttpCloseHandle(handle); }
};
using UniqueInternet = rz::Owned<HINTERNET, InternetTraits>;

bool IsWebAddress(std::wstring_view source) {
    return source.starts_with(L"http://") || source.starts_with(L"https://");
}

// A file name from the caller names one file of the source, never a path.
bool IsPlainFileName(std::wstring_view name) {
    return !name.empty() && name.find_first_of(L"\\/:") == std::wstring_view::npos && name != L"." && name != L"..";
}

bool WriteAll(HANDLE file, const char* data, DWORD size) {
    DWORD written = 0;
    return ::WriteFile(file, data, size, &written, nullptr) && written == size;
}

int CopyFromFile(Channel& channel, const std::wstring& path, HANDLE target) {
    rz::UniqueHandle source(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source) return kFailed;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(source.get(), &size)) return kFailed;
    std::vector<char> block(kBlockBytes);
    uint64_t done = 0;
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(source.get(), block.data(), kBlockBytes, &read, nullptr)) return kFailed;
        if (read == 0) break;
        if (!WriteAll(target, block.data(), read)) return kFailed;
        done += read;
        if (!channel.Advance(done, uint64_t(size.QuadPart))) return kCancelled;
    }
    return done == uint64_t(size.QuadPart) ? 0 : kFailed;
}

bool QueryNumber(HINTERNET request, DWORD level, DWORD& value) {
    DWORD size = sizeof(value);
    return ::WinHttpQueryHeaders(request, level | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &value,
                                 &size, WINHTTP_NO_HEADER_INDEX);
}

// Only a 2xx whose body arrived as long as its Content-Length (or until the server ended it when
// there is none) counts.
int CopyFromWeb(Channel& channel, const std::wstring& url, HANDLE target) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
    if (!::WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return kFailed;
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    UniqueInternet session(
        ::WinHttpOpen(L"mendor", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return kFailed;
    UniqueInternet connection(::WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
    if (!connection) return kFailed;
    UniqueInternet request(::WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                                WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!request) return kFailed;
    if (!::WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, nullptr, 0, 0, 0) ||
        !::WinHttpReceiveResponse(request.get(), nullptr))
        return kFailed;
    DWORD status = 0;
    if (!QueryNumber(request.get(), WINHTTP_QUERY_STATUS_CODE, status) || status < 200 || status > 299) return kFailed;
    DWORD length = 0;
    const bool lengthGiven = QueryNumber(request.get(), WINHTTP_QUERY_CONTENT_LENGTH, length);
    std::vector<char> block(kBlockBytes);
    uint64_t done = 0;
    for (;;) {
        DWORD read = 0;
        if (!::WinHttpReadData(request.get(), block.data(), kBlockBytes, &read)) return kFailed;
        if (read == 0) break;
        if (!WriteAll(target, block.data(), read)) return kFailed;
        done += read;
        if (!channel.Advance(done, lengthGiven ? length : 0)) return kCancelled;
    }
    return !lengthGiven || done == length ? 0 : kFailed;
}

}  // namespace

int Channel::QueryChannel(const wchar_t* indexName, suite::mendor::IKChannelProcess* process) {
    if (!indexName || !*indexName) return kFailed;
    m_index = indexName;
    m_process = process;
    return 0;
}

int Channel::Prepare() {
    wchar_t source[2048] = {};
    ::GetPrivateProfileStringW(L"skin_download", L"source", L"", source, DWORD(std::size(source)),
                               m_settingsPath.c_str());
    m_source = source;
    return m_source.empty() || m_index.empty() ? kFailed : 0;
}

int Channel::Download(const wchar_t* fileName, const wchar_t* targetPath) {
    if (m_source.empty() || !fileName || !IsPlainFileName(fileName) || !targetPath || !*targetPath) return kFailed;
    // A cancel may come before the download begins; it holds for the channel's life.
    if (m_cancelled) return kCancelled;
    m_lastProgress = -1;
    const std::wstring target = targetPath;
    const std::wstring partial = target + L".download";
    int result = kFailed;
    {
        rz::UniqueHandle file(
            ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return kFailed;
        if (IsWebAddress(m_source)) {
            std::wstring url = m_source;
            if (!url.ends_with(L'/')) url += L'/';
            result = CopyFromWeb(*this, url + fileName, file.get());
        } else {
            result = CopyFromFile(*this, rz::JoinPath(m_source, fileName), file.get());
        }
        if (result == 0 && !::FlushFileBuffers(file.get())) result = kFailed;
    }
    if (result == 0 && m_cancelled) result = kCancelled;
    if (result == 0 && !::MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) result = kFailed;
    if (result != 0) ::DeleteFileW(partial.c_str());
    if (result == 0 && m_process) m_process->OnProgress(100);
    return result;
}

int Channel::Cancel() {
    m_cancelled = true;
    return 0;
}

bool Channel::Advance(uint64_t done, uint64_t total) {
    if (m_cancelled) return false;
    const int progress = total ? int(done * 99 / total) : 0;
    if (progress != m_lastProgress && m_process) {
        m_lastProgress = progress;
        if (m_process->OnProgress(progress) != 0) {
            m_cancelled = true;
            return false;
        }
    }
    return true;
}

}  // namespace mendor

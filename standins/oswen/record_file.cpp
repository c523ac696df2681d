#include "record_file.h"

#include "common/handle.h"
#include "common/module_path.h"
#include "common/text.h"
#include "common/win.h"

#include <shlobj.h>

#include <mutex>

namespace oswen {

std::wstring RecordFilePath() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder)) || !*folder) {
        return {};
    }
    return std::wstring(folder) + L"\\oswen\\records.txt";
}

bool AppendRecordLine(std::wstring_view record) {
    const std::wstring path = RecordFilePath();
    if (path.empty() || !rz::CreateDirectoryTree(rz::GetParentPath(path))) return false;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const std::string bytes =
        rz::WideToUtf8(rz::Format(L"%04u-%02u-%02u %02u:%02u:%02u pid=%lu ", now.wYear, now.wMonth, now.wDay, now.wHour,
                                  now.wMinute, now.wSecond, ::GetCurrentProcessId()) +
                       std::wstring(record) + L"\r\n");

    // Threads of this process queue here; other processes wait for the file's lock.
    static std::mutex lock;
    const std::lock_guard guard(lock);
    const rz::UniqueFile file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    OVERLAPPED whole = {};
    if (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    ::UnlockFileEx(file.get(), 0, MAXDWORD, MAXDWORD, &whole);
    return ok;
}

std::wstring QuoteText(std::wstring_view text) {
    std::wstring quoted = L"\"";
    for (const wchar_t c : text) {
        switch (c) {
            case L'\\':
                quoted += L"\\\\";
                break;
            case L'"':
                quoted += L"\\\"";
                break;
            case L'\r':
                quoted += L"\\r";
                break;
            case L'\n':
                quoted += L"\\n";
                break;
            case L'\t':
                quoted += L"\\t";
                break;
            default:
                if (c < L' ' || c == 0x7F) {
                    quoted += rz::Format(L"\\x%02X", static_cast<unsigned>(c));
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + L"\"";
}

}  // namespace oswen

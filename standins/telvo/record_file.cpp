#include "telvo/record_file.h"

#include "common/handle.h"
#include "common/text.h"

namespace telvo {

std::wstring RecordFilePath() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
    return std::wstring(folder) + L"\\telvo\\records.txt";
}

std::wstring EncodeValue(std::wstring_view value) {
    std::wstring out;
    for (wchar_t c : value) {
        if (c == L'%' || c == L'&' || c == L'=' || c == L'\r' || c == L'\n')
            out += rz::Format(L"%%%02X", static_cast<unsigned>(c));
        else
            out += c;
    }
    return out;
}

bool AppendRecord(std::wstring_view table, std::wstring_view values) {
    const std::wstring path = RecordFilePath();
    if (path.empty()) return false;
    ::CreateDirectoryW(path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    std::wstring line = rz::Format(L"%04d-%02d-%02d %02d:%02d:%02d ", now.wYear, now.wMonth, now.wDay, now.wHour,
                                   now.wMinute, now.wSecond) +
                        std::wstring(table) + L" " + std::wstring(values);
    for (wchar_t& c : line) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    const std::string bytes = rz::WideToUtf8(line) + "\n";
    // Processes that write at once keep their lines whole: every write goes to the end in one piece.
    rz::UniqueHandle lock(::CreateMutexW(nullptr, FALSE, L"Local\\telvo-records"));
    if (lock) ::WaitForSingleObject(lock.get(), 5000);
    rz::UniqueFile file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    const bool ok = file &&
                    ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    if (lock) ::ReleaseMutex(lock.get());
    return ok;
}

}  // namespace telvo

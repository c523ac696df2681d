#include "common/module_log.h"

#include "common/module_path.h"
#include "common/text.h"

#include <atomic>
#include <cstdarg>

namespace rz {

namespace {

std::atomic<bool> g_moduleLogEnabled{false};

void WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

}  // namespace

KModuleLog::KModuleLog(std::wstring path) : m_path(std::move(path)) {}

KModuleLog& KModuleLog::Instance() {
    static KModuleLog log([] {
        const std::wstring folder = GetModuleDir(nullptr);
        return folder.empty() ? folder : folder + L"log\\kglidepad.dll.log";
    }());
    return log;
}

void KModuleLog::Open() {
    m_openTried = true;
    if (m_path.empty()) return;
    // A log grown past its limit starts afresh; otherwise lines go on at its end.
    bool fresh = false;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (::GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data)) {
        fresh = data.nFileSizeHigh != 0 || data.nFileSizeLow > kModuleLogLimit;
    }
    m_file.reset(::CreateFileW(m_path.c_str(), fresh ? GENERIC_WRITE : FILE_APPEND_DATA,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, fresh ? CREATE_ALWAYS : OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!m_file) return;
    LARGE_INTEGER size{};
    std::string head;
    if (::GetFileSizeEx(m_file.get(), &size) && size.QuadPart == 0) head = "\xEF\xBB\xBF";
    head += std::string(69, '=') + "\r\n\r\n";
    WriteAll(m_file.get(), head);
}

KModuleLog& KModuleLog::Begin() {
    m_lock.lock();
    if (!m_openTried) Open();
    return *this;
}

void KModuleLog::WritePrefix() {
    if (!m_file || m_prefixWritten) return;
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    m_line += WideToUtf8(Format(L"%04d-%02d-%02d %02d:%02d:%02d|~%04d| ", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                                t.wSecond, int(::GetCurrentThreadId())));
    m_prefixWritten = true;
}

void KModuleLog::WriteText(const wchar_t* text) {
    if (!m_file) return;
    WritePrefix();
    if (text) m_line += WideToUtf8(text);
}

void KModuleLog::WriteInt(int value) {
    if (!m_file) return;
    WritePrefix();
    m_line += WideToUtf8(Format(L"%d", value));
}

void KModuleLog::Printf(const wchar_t* pattern, ...) {
    if (!m_file) return;
    va_list args;
    va_start(args, pattern);
    m_line += WideToUtf8(FormatV(pattern, args));
    va_end(args);
}

void KModuleLog::End() {
    if (m_file) {
        m_line += "\r\n";
        WriteAll(m_file.get(), m_line);
    }
    m_line.clear();
    m_prefixWritten = false;
    m_lock.unlock();
}

const wchar_t* ModuleLogSwitchKey(int hostProductId) {
    switch (hostProductId) {
        case 2:
            return L"SOFTWARE\\Hostrane\\Tractwise";
        case 5:
            return L"SOFTWARE\\Ostrel";
        case 8:
            return L"SOFTWARE\\pallux\\Common";
        case 9:
            return L"Software\\keldora";
        default:
            return L"Software\\Halvora\\antivirus\\sysopt";
    }
}

void InitModuleLogSwitch(int hostProductId) {
    const std::wstring exeFolder = GetModuleDir(nullptr);
    if (!exeFolder.empty()) {
        const std::wstring folder = exeFolder + L"log";
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ::DeleteFileW(folder.c_str());
        }
        ::CreateDirectoryW(folder.c_str(), nullptr);
    }
    bool enabled = false;
    UniqueKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, ModuleLogSwitchKey(hostProductId), 0, KEY_READ | KEY_WOW64_32KEY,
                        key.put()) == ERROR_SUCCESS) {
        DWORD type = 0, value = 0, size = sizeof(value);
        enabled = ::RegQueryValueExW(key.get(), L"needWriteLog", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                     &size) == ERROR_SUCCESS &&
                  type == REG_DWORD && value != 0;
    }
    g_moduleLogEnabled = enabled;
}

bool IsModuleLogEnabled() { return g_moduleLogEnabled; }

void WriteModuleLogLine(const wchar_t* text) {
    if (!IsModuleLogEnabled()) return;
    KModuleLog& log = KModuleLog::Instance().Begin();
    log.WriteText(text);
    log.End();
}

}  // namespace rz

#include "common/log_message.h"

#include "common/module_path.h"
#include "common/text.h"

#include <atomic>
#include <mutex>

namespace rz {

namespace {

constexpr wchar_t kLevelKey[] = L"Software\\Halvora\\antivirus\\sysopt";
constexpr wchar_t kLevelValue[] = L"LogLevel";

enum SetupState : int { kNotSetUp = 0, kSettingUp = 1, kSetUp = 2 };

std::atomic<int> g_minLevel{kLogInfo};
std::atomic<int> g_setup{kNotSetUp};

// The file and its guard. The in-process lock keeps the threads of this process off the handles
// while one of them writes; the named mutex orders the lines of all processes of the host.
struct LogSink {
    std::mutex lock;
    std::wstring path;
    UniqueFile file;
    UniqueHandle mutex;
    bool levelRead = false;
};

// Never destroyed: a thread may still log while the process ends, and the file stays open for
// the life of the process anyway.
LogSink& Sink() {
    static LogSink* const sink = new LogSink;
    return *sink;
}

std::optional<uint32_t> ReadLevelValue() {
    UniqueKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kLevelKey, 0, KEY_READ | KEY_WOW64_32KEY, key.put()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0, value = 0, size = sizeof(value);
    if (::RegQueryValueExW(key.get(), kLevelValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value)) {
        return std::nullopt;
    }
    return value;
}

// Takes the named mutex for one write; lines go out unguarded while it cannot be created.
class MutexTurn {
public:
    explicit MutexTurn(LogSink& sink) {
        if (!sink.mutex && !sink.path.empty()) {
            sink.mutex.reset(::CreateMutexW(nullptr, FALSE, LogMutexName(sink.path).c_str()));
        }
        if (!sink.mutex) return;
        const DWORD result = ::WaitForSingleObject(sink.mutex.get(), INFINITE);
        // An abandoned mutex is ours now: its last owner ended in the middle of a line.
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) m_held = sink.mutex.get();
    }
    MutexTurn(const MutexTurn&) = delete;
    MutexTurn& operator=(const MutexTurn&) = delete;
    ~MutexTurn() {
        if (m_held) ::ReleaseMutex(m_held);
    }

private:
    HANDLE m_held = nullptr;
};

bool SetUp() {
    LogSink& sink = Sink();
    std::lock_guard guard(sink.lock);
    if (!sink.levelRead) {
        g_minLevel = MinLogLevelFor(ReadLevelValue());
        sink.levelRead = true;
    }
    const std::wstring exePath = GetModuleFileNameStr(nullptr);
    const std::wstring folder = LevelledLogFolder(exePath);
    sink.path.clear();
    if (!folder.empty() && (::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS)) {
        sink.path = folder + LevelledLogFileName(exePath, GetModuleFileNameStr(GetCurrentModule()));
    }
    if (sink.path.empty()) return false;
    MutexTurn turn(sink);
    sink.file = OpenLevelledLogFile(sink.path);
    return sink.file.valid();
}

void WriteLine(const std::string& line) {
    LogSink& sink = Sink();
    std::lock_guard guard(sink.lock);
    MutexTurn turn(sink);
    if (!sink.file && !sink.path.empty()) sink.file = OpenLevelledLogFile(sink.path);
    if (!sink.file) return;
    LARGE_INTEGER zero{};
    ::SetFilePointerEx(sink.file.get(), zero, nullptr, FILE_END);
    DWORD written = 0;
    ::WriteFile(sink.file.get(), line.data(), DWORD(line.size()), &written, nullptr);
}

std::string_view BaseName(std::string_view path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::wstring_view BaseName(std::wstring_view path) {
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

int MinLogLevelFor(std::optional<uint32_t> registryValue) {
    if (!registryValue) return kLogInfo;
    if (*registryValue >= 5) return kLogInfo;
    return int(std::min<uint32_t>(*registryValue, kLogError));
}

const wchar_t* LogLevelName(int level) {
    static const wchar_t* const names[] = {L"DEBUG", L"INFO", L"WARNING", L"ERROR", L"FATAL"};
    return level >= 0 && level < int(std::size(names)) ? names[level] : L"UNKNOWN";
}

std::wstring LogLinePrefix(DWORD threadId, const SYSTEMTIME& t, int level, std::string_view sourceFile,
                           int sourceLine) {
    const std::wstring file = Utf8ToWide(BaseName(sourceFile));
    return Format(L"[%-5u|%04d-%02d-%02d %02d:%02d:%02d|%7s|%s:%d] ", unsigned(threadId), t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond, LogLevelName(level), file.c_str(), sourceLine);
}

std::wstring LevelledLogFolder(std::wstring_view exePath) {
    const std::wstring folder = GetDirOfPath(exePath);
    return folder.empty() ? folder : folder + L"log\\";
}

std::wstring LevelledLogFileName(std::wstring_view exePath, std::wstring_view modulePath) {
    std::wstring_view exeName = BaseName(exePath);
    const size_t dot = exeName.rfind(L'.');
    if (dot != std::wstring_view::npos) exeName = exeName.substr(0, dot);
    return std::wstring(exeName) + L"." + std::wstring(BaseName(modulePath)) + L".log";
}

std::wstring LogMutexName(std::wstring_view logPath) {
    std::wstring name = L"Global\\";
    for (wchar_t c : logPath) name += c == L'\\' ? L'/' : c;
    return name;
}

UniqueFile OpenLevelledLogFile(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return file;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file.get(), &size) && uint64_t(size.QuadPart) > kLogFileLimit) {
        LARGE_INTEGER zero{};
        ::SetFilePointerEx(file.get(), zero, nullptr, FILE_BEGIN);
        ::SetEndOfFile(file.get());
    }
    return file;
}

bool LogEnsureInit() {
    if (g_setup.load() == kSetUp) return true;
    int expected = kNotSetUp;
    if (!g_setup.compare_exchange_strong(expected, kSettingUp)) {
        while (g_setup.load() == kSettingUp) ::Sleep(0);
        return g_setup.load() == kSetUp;
    }
    const bool ready = SetUp();
    g_setup = ready ? kSetUp : kNotSetUp;
    return ready;
}

bool ShouldLog(int level) {
    const DWORD lastError = ::GetLastError();
    const bool write = LogEnsureInit() && g_minLevel.load() <= level;
    ::SetLastError(lastError);
    return write;
}

KLogMessage::KLogMessage(const char* sourceFile, int sourceLine, int level)
    : m_level(level),
      m_sourceFile(sourceFile ? sourceFile : ""),
      m_sourceLine(sourceLine),
      m_lastError(::GetLastError()) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    m_stream << LogLinePrefix(::GetCurrentThreadId(), now, m_level, m_sourceFile, m_sourceLine);
}

KLogMessage::~KLogMessage() {
    m_stream << L"\r\n";
    WriteLine(WideToUtf8(m_stream.str()));
    ::SetLastError(m_lastError);
}

}  // namespace rz

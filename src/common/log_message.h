// The levelled log: one line per message, with thread id, time, level and source place, in a
// file beside the host executable that every process of that host shares.
//
//   KLOG_INFO << L"ball shown at " << x << L"," << y;
//
// The level filter comes from the registry once per process; logging never changes the caller's
// last-error code.
#pragma once

#include "common/handle.h"
#include "common/win.h"

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace rz {

enum LogLevel : int { kLogDebug = 0, kLogInfo = 1, kLogWarning = 2, kLogError = 3, kLogFatal = 4 };

// Sets the log up on first use; true when it is. A set-up that cannot open the file is tried
// again by the next call.
bool LogEnsureInit();

// True when a message of `level` is to be written: the log is set up and the level reaches the
// registry's minimum. Keeps the caller's last-error code.
[[nodiscard]] bool ShouldLog(int level);

// One line being built; the destructor writes it.
class KLogMessage {
public:
    KLogMessage(const char* sourceFile, int sourceLine, int level);
    KLogMessage(const KLogMessage&) = delete;
    KLogMessage& operator=(const KLogMessage&) = delete;
    ~KLogMessage();

    std::wostream& stream() { return m_stream; }

private:
    int m_level;
    std::wostringstream m_stream;
    const char* m_sourceFile;
    int m_sourceLine;
    DWORD m_lastError;
};

// Lets the macro below drop the stream expression's value.
struct LogVoidify {
    void operator&(std::wostream&) {}
};

// The pieces of the log, each a function of its inputs.

// The minimum level for the registry value "LogLevel" (none when it is missing).
[[nodiscard]] int MinLogLevelFor(std::optional<uint32_t> registryValue);
// "DEBUG" to "FATAL"; "UNKNOWN" for any other number.
[[nodiscard]] const wchar_t* LogLevelName(int level);
// "[tid  |2026-12-29 03:04:05|   INFO|file.cpp:12] ".
[[nodiscard]] std::wstring LogLinePrefix(DWORD threadId, const SYSTEMTIME& localTime, int level,
                                         std::string_view sourceFile, int sourceLine);
// The log folder beside the host, and the file in it named after the host and this module.
[[nodiscard]] std::wstring LevelledLogFolder(std::wstring_view exePath);
[[nodiscard]] std::wstring LevelledLogFileName(std::wstring_view exePath, std::wstring_view modulePath);
// The cross-process mutex that orders whole lines in `logPath`.
[[nodiscard]] std::wstring LogMutexName(std::wstring_view logPath);
// Opens (or creates) the log for appending; a file above 10 MB is emptied first.
[[nodiscard]] UniqueFile OpenLevelledLogFile(const std::wstring& path);

inline constexpr uint64_t kLogFileLimit = 0xA00000;

}  // namespace rz

#define KLOG(level) \
    !::rz::ShouldLog(level) ? (void)0 : ::rz::LogVoidify() & ::rz::KLogMessage(__FILE__, __LINE__, level).stream()
#define KLOG_DEBUG KLOG(::rz::kLogDebug)
#define KLOG_INFO KLOG(::rz::kLogInfo)
#define KLOG_WARNING KLOG(::rz::kLogWarning)
#define KLOG_ERROR KLOG(::rz::kLogError)
#define KLOG_FATAL KLOG(::rz::kLogFatal)

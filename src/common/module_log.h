// The module log: free text lines with a date, time and thread-id prefix, written to
// log\kglidepad.dll.log beside the host only while the registry switch is on.
//
//   if (rz::IsModuleLogEnabled()) {
//       rz::KModuleLog& log = rz::KModuleLog::Instance().Begin();
//       log.WriteText(L"skin loaded: ");
//       log.WriteText(name.c_str());
//       log.End();
//   }
#pragma once

#include "common/handle.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace rz {

class KModuleLog {
public:
    // A log that writes to `path` once it is first begun; an empty path writes nothing.
    explicit KModuleLog(std::wstring path);
    KModuleLog(const KModuleLog&) = delete;
    KModuleLog& operator=(const KModuleLog&) = delete;

    // The process-wide log beside the host executable.
    static KModuleLog& Instance();

    // Takes the log for one line, until End; opens the file on the first call.
    KModuleLog& Begin();
    // Append to the current line; the prefix comes before the first text. A null text adds nothing.
    void WriteText(const wchar_t* text);
    void WriteInt(int value);
    void WritePrefix();
    // Appends a formatted text (wide printf pattern, "%s" wide) to the current line.
    void Printf(const wchar_t* pattern, ...);
    // Ends and writes the line, then gives the log back.
    void End();

    [[nodiscard]] bool IsOpen() const { return m_file.valid(); }

private:
    void Open();

    std::recursive_mutex m_lock;
    std::wstring m_path;
    bool m_openTried = false;
    UniqueFile m_file;
    bool m_prefixWritten = false;
    std::string m_line;
};

// The registry key that holds the switch "needWriteLog" for the product that hosts the module.
[[nodiscard]] const wchar_t* ModuleLogSwitchKey(int hostProductId);

// Works the switch out once, at load: makes the log folder beside the host and reads the
// switch of the hosting product. Until then the switch is off.
void InitModuleLogSwitch(int hostProductId);
[[nodiscard]] bool IsModuleLogEnabled();
// One whole line in the module log, when the switch is on.
void WriteModuleLogLine(const wchar_t* text);

inline constexpr uint64_t kModuleLogLimit = 0xA00000;

}  // namespace rz

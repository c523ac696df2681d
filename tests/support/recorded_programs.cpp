#include "support/recorded_programs.h"

#include "common/module_path.h"
#include "common/win.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

namespace rz::test {

namespace {

constexpr DWORD kRecordTimeLimitMs = 30000;
constexpr DWORD kPollMs = 50;

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
}

}  // namespace

bool PlaceRecordingProgram(const std::wstring& path) {
    return CreateDirectoryTree(GetDirOfPath(path)) &&
           ::CopyFileW((SuiteFolder() + L"command_recorder.exe").c_str(), path.c_str(), FALSE);
}

std::vector<std::string> WaitForRecordedLines(const std::wstring& folder, size_t count) {
    const ULONGLONG deadline = ::GetTickCount64() + kRecordTimeLimitMs;
    for (;;) {
        std::vector<std::string> lines = SplitLines(ReadFileBytes(folder + L"command_lines.txt"));
        if (lines.size() >= count || ::GetTickCount64() > deadline) return lines;
        ::Sleep(kPollMs);
    }
}

}  // namespace rz::test

// Stand-in for the suite's sibling programs that the module starts (the recommendation helper,
// the share tool, the desktop tools). It does nothing but record how it was started: it appends
// its command line, as one UTF-8 line, to "command_lines.txt" in its own folder, and exits.
#include "common/handle.h"
#include "common/text.h"
#include "common/win.h"

#include <string>

namespace {

std::wstring RecordFilePath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring file(path, length);
    file.resize(file.find_last_of(L"\\/") + 1);
    return file + L"command_lines.txt";
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::wstring line = ::GetCommandLineW();
    // One start, one line: a line break inside the command line is written as a blank.
    for (auto& c : line) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    const std::string bytes = rz::WideToUtf8(line) + "\r\n";

    const std::wstring file = RecordFilePath();
    if (file.empty()) return 1;
    // Appending with one write keeps the lines of programs started side by side whole.
    rz::UniqueFile out(::CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return 1;
    DWORD written = 0;
    const bool ok = ::WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    return ok ? 0 : 1;
}

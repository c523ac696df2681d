// A weather panel program for the weather manager's tests, copied under the real program's name.
// It appends its process id and command line to fake_panel.log beside it, then does what the first line of
// fake_panel.txt beside it says: "exit N" ends with code N, "hang" waits until it is ended,
// "crash" dies of an access violation.
#include "common/module_path.h"
#include "common/text.h"
#include "common/win.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    const std::wstring folder = rz::GetModuleDir(nullptr);
    {
        std::ofstream log(std::filesystem::path(folder + L"fake_panel.log"), std::ios::app | std::ios::binary);
        log << ::GetCurrentProcessId() << " " << rz::WideToUtf8(commandLine) << "\n";
    }
    std::string word;
    unsigned long code = 0;
    {
        // Closed before waiting, so that the test can change the plan meanwhile.
        std::ifstream plan(std::filesystem::path(folder + L"fake_panel.txt"));
        plan >> word;
        if (word == "exit") plan >> code;
    }
    if (word == "hang") ::Sleep(INFINITE);
    if (word == "crash") ::RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    return int(code);
}

// Where a test finds the installed suite (the folder CTest names) and its own helper programs.
#pragma once

#include <string>

namespace rz::test {

// The target's suite folder as a Windows path with a trailing backslash; empty when unknown.
[[nodiscard]] std::wstring SuiteFolder();
// The folder of the running test program, with a trailing backslash.
[[nodiscard]] std::wstring TestProgramFolder();

}  // namespace rz::test

// What the tests of the built module share: the process's threads, the windows of a process, and
// a copy of the installed suite without some of its files.
#pragma once

#include "common/win.h"
#include "support/registry_scratch.h"

#include <string>
#include <vector>

namespace e2e {

// The threads of this process.
[[nodiscard]] int CountOwnThreads();
// The visible top-level windows of process `processId`.
[[nodiscard]] std::vector<HWND> VisibleWindowsOf(DWORD processId);
// Copies the suite folder `from` into `to` (both end in a backslash), leaving out the files and
// folders named by their paths below `from`.
bool CopySuiteWithout(const std::wstring& from, const std::wstring& to, const std::vector<std::wstring>& leftOut);
// Removes the ball's saved place for the rest of the test (`scratch` puts it back), so that the
// ball starts at its default corner rather than where an earlier test left it.
void ForgetBallPlace(rz::test::RegistryScratch& scratch);

}  // namespace e2e

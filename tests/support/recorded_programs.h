// The stand-in programs that record their command line, as tests place and read them: copied
// from the target's suite folder under the name that the code under test starts.
#pragma once

#include <string>
#include <vector>

namespace rz::test {

// Copies the recording program to `path`, creating its folder; true on success.
bool PlaceRecordingProgram(const std::wstring& path);

// The command lines recorded by programs in `folder` (ending in a separator), waiting until
// there are at least `count` or the time limit has passed. The lines are UTF-8.
[[nodiscard]] std::vector<std::string> WaitForRecordedLines(const std::wstring& folder, size_t count);

}  // namespace rz::test

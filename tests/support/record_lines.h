// The lines of the report library's record file, "telvo\records.txt" below the user's local
// application data, as a test that does not link the library's stand-in finds them.
#pragma once

#include "common/win.h"
#include "support/scratch_folder.h"

#include <shlobj.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>

namespace rz::test {

// How many lines hold every one of `parts`; -1 when the folder is unknown.
inline int CountRecords(std::initializer_list<std::string> parts) {
    wchar_t local[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local))) return -1;
    std::istringstream lines(ReadFileBytes(std::wstring(local) + L"\\telvo\\records.txt"));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const std::string& part) { return line.find(part) != line.npos; }))
            ++count;
    return count;
}

}  // namespace rz::test

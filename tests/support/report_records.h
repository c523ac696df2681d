// What the report library's stand-in has written to its record file, for the tests that check the
// records a tip or the ball writes. Header-only: only the programs that link the stand-in's record
// file see it.
#pragma once

#include "support/scratch_folder.h"
#include "telvo/record_file.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace rz::test {

// The records written after the file held `from` bytes.
inline std::string RecordsSince(size_t from) {
    const std::string all = ReadFileBytes(telvo::RecordFilePath());
    return all.substr(std::min(from, all.size()));
}

// How often `line` stands in the record file.
inline size_t CountRecordLines(const std::string& line) {
    const std::string all = ReadFileBytes(telvo::RecordFilePath());
    size_t count = 0;
    for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1)) ++count;
    return count;
}

}  // namespace rz::test

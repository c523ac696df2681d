// The file that every reported event is appended to, one readable line each: the user's local
// application data folder, "oswen\records.txt". Nothing leaves the machine.
#pragma once

#include <string>
#include <string_view>

namespace oswen {

// Empty when there is no local application data folder.
[[nodiscard]] std::wstring RecordFilePath();

// Appends the time, the reporting process's id and `record` as one UTF-8 line; false when the
// file cannot be written.
bool AppendRecordLine(std::wstring_view record);

// `text` in double quotes, with backslashes, quotes and control characters escaped, so that an
// event stays on its line and its texts stay apart.
[[nodiscard]] std::wstring QuoteText(std::wstring_view text);

}  // namespace oswen

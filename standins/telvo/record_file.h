// The file that every written record is appended to, one readable line each: the user's local
// application data folder, "telvo\records.txt". Nothing leaves the machine.
#pragma once

#include <string>
#include <string_view>

namespace telvo {

[[nodiscard]] std::wstring RecordFilePath();

// Appends "YYYY-MM-DD hh:mm:ss TABLE VALUES" as UTF-8. Line breaks inside become blanks, so one
// record is one line. False when the file cannot be written.
bool AppendRecord(std::wstring_view table, std::wstring_view values);

// A value as it may stand between "=" and "&": "%", "&", "=" and line breaks percent-encoded.
[[nodiscard]] std::wstring EncodeValue(std::wstring_view value);

}  // namespace telvo

// Reading and writing a data file in one piece, for the readers of ini and XML files that other
// processes and downloads hand us.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rz {

// The largest data file that the ini and XML readers accept.
inline constexpr size_t kMaxDataFileBytes = 0x200000;

// The whole content of an existing file, opened shared for reading; nothing when it cannot be
// opened, is larger than `maxBytes` or is read short.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const wchar_t* path, size_t maxBytes = kMaxDataFileBytes);

// Creates or truncates the file (others may read it meanwhile) and writes `bytes`; true when every
// byte was written.
[[nodiscard]] bool WriteWholeFile(const wchar_t* path, std::string_view bytes);

}  // namespace rz

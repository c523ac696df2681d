// Standard Base64 ("+", "/" and "=" padding), as binary values travel on command lines.
#pragma once

#include <cstddef>
#include <string>

namespace rz {

// Exactly ((length + 2) / 3) * 4 characters; empty for null bytes or a length of 0.
[[nodiscard]] std::string Base64Encode(const void* bytes, size_t length);

}  // namespace rz

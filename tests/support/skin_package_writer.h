// Skin packages for tests, written through the platform's own compound-file writer.
#pragma once

#include <map>
#include <string>

namespace rz::test {

// Stream path ("images/ball.png": each "/" names a storage on the way) to the stream's bytes.
using SkinStreams = std::map<std::wstring, std::string>;

// Writes a package at `path`, replacing any file there; true when every stream was written.
bool WriteSkinPackage(const std::wstring& path, const SkinStreams& streams);

// The bytes of a UTF-16 text file with its byte-order mark, as the skin list is stored.
[[nodiscard]] std::string Utf16FileBytes(const std::wstring& text);

}  // namespace rz::test

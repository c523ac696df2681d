// Writes skin packages for tests through the platform's own compound-file writer.
#pragma once

#include <map>
#include <string>

namespace rz::test {

// Stream paths ("/" names a storage on the way) to their bytes.
using PackageStreams = std::map<std::wstring, std::string>;

bool WritePackage(const std::wstring& path, const PackageStreams& streams);

}  // namespace rz::test

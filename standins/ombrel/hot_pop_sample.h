// The suite's mini-site program leaves a hot-pop package of news headlines in a shared folder; here
// the host stand-in leaves the sample package in its place, so that the module's reader finds one.
#pragma once

#include <cstdint>
#include <string>

namespace ombrel {

// Copies the package settings and the page file of `sampleFolder` into `hotPopFolder` and stamps
// the package with `now`, so that it is fresh for a day. A package there that is not the sample
// (its "sample" is not 1) is left as it is. False when nothing could be placed.
bool PlaceSampleHotPopPackage(const std::wstring& sampleFolder, const std::wstring& hotPopFolder, int64_t now);

}  // namespace ombrel

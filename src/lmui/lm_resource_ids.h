// The module's XML resources that the library reads.
#pragma once

namespace lm {
constexpr int kSkinsXml = 60000;
constexpr int kStylesXml = 60001;
constexpr int kStringsXml = 60002;
}  // namespace lm

// An ordered set of texts without duplicates; `insert(...).second` tells whether a text was new.
#pragma once

#include <set>
#include <string>

namespace rz {

using KStringSet = std::set<std::wstring>;

}  // namespace rz

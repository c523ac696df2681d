// A new parameter bag of the messaging library holding the given numbers and texts, as a tip's
// caller hands one over; whoever takes the bag releases it.
#pragma once

#include "common/pellix/k_pellix_params.h"

#include <initializer_list>
#include <utility>

namespace rz::test {

inline pellix::IParamBag* Bag(std::initializer_list<std::pair<const wchar_t*, int>> ints,
                              std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts = {}) {
    pellix::IParamBag* bag = CreatePellixParamBag();
    for (const auto& [name, value] : ints) bag->SetInt(name, value);
    for (const auto& [name, value] : texts) bag->SetString(name, value);
    return bag;
}

}  // namespace rz::test

// Parameter bags of the messaging library as the tests make and read them.
#pragma once

#include "common/pellix/k_pellix_params.h"

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace rz::test {

// A new bag holding the given numbers and texts, as a tip's caller hands one over; whoever takes
// the bag releases it.
inline pellix::IParamBag* Bag(std::initializer_list<std::pair<const wchar_t*, int>> ints,
                              std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts = {}) {
    pellix::IParamBag* bag = CreatePellixParamBag();
    for (const auto& [name, value] : ints) bag->SetInt(name, value);
    for (const auto& [name, value] : texts) bag->SetString(name, value);
    return bag;
}

// The values of a bag by name, numbers and texts alike as text.
inline std::map<std::wstring, std::wstring> BagEntries(pellix::IParamBag* bag) {
    std::map<std::wstring, std::wstring> entries;
    int32_t kind = 0;
    for (uint32_t i = 0; const wchar_t* name = bag->EntryAt(i, &kind); ++i)
        entries[name] = kind == pellix::kEntryInt ? std::to_wstring(bag->GetInt(name, 0)) : bag->GetString(name, L"");
    return entries;
}

}  // namespace rz::test

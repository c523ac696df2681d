/*
 * Walks a bag by index until there is no further name and reads each value by name with the getter
 * that fits its kind; a null or empty bag gives an empty text.
 */
#include "suitectl/bag_listing.h"

#include "common/text.h"

std::wstring ListBag(pellix::IParamBag* bag) {
    std::wstring lines;
    if (!bag) return lines;
    int32_t kind = 0;
    for (uint32_t index = 0; const wchar_t* name = bag->EntryAt(index, &kind); ++index) {
        // Read the name from a copy: reading values may refresh the bag's list of names.
        const std::wstring key = name;
        switch (kind) {
            case pellix::kEntryInt:
                lines += rz::Format(L"  %s = %d\n", key.c_str(), bag->GetInt(key.c_str(), 0));
                break;
            case pellix::kEntryText:
                lines += rz::Format(L"  %s = \"%s\"\n", key.c_str(), bag->GetString(key.c_str(), L""));
                break;
            case pellix::kEntryBinary:
                // With a null buffer of size 0 no bytes can be copied out; the number returned is
                // printed as the size.
                lines += rz::Format(L"  %s = (%d bytes)\n", key.c_str(), bag->GetBinary(key.c_str(), nullptr, 0));
                break;
            default:
                lines += rz::Format(L"  %s = (a value of another kind)\n", key.c_str());
                break;
        }
    }
    return lines;
}

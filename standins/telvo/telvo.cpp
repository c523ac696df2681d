// The library's one export.
#include "telvo/records.h"

#include <cwchar>
#include <new>

extern "C" void* __stdcall GetExportInterface(const wchar_t* name) {
    if (!name) return nullptr;
    if (std::wcscmp(name, telvo::kTypedRecordName) == 0 || std::wcscmp(name, telvo::kSiblingTypedRecordName) == 0)
        return static_cast<telvo::ITypedRecord*>(new (std::nothrow) telvo::TypedRecord());
    if (std::wcscmp(name, telvo::kTextRecordName) == 0)
        return static_cast<telvo::ITextRecord*>(new (std::nothrow) telvo::TextRecord());
    return nullptr;
}

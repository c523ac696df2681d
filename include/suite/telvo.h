// telvo.dll, the suite's usage-report library: typed records described by a table description,
// and text records of key=value pairs joined by "&".
//
// The one export, "GetExportInterface", answers a new record object for an interface name, or null.
// Each object is initialised before use and ended with its own Release. Description grammar:
//   "TABLE:NUMBER COLUMN:TYPE COLUMN:TYPE ..." with the types byte, short, int, string and bit,
// entries apart by one or more blanks.
#pragma once

#include <cstdint>

namespace telvo {

using GetExportInterfaceFn = void*(__stdcall*)(const wchar_t* name);
inline constexpr char kExport[] = "GetExportInterface";

// Interface names.
inline constexpr wchar_t kTypedRecordName[] = L"ITelvoClient2";
inline constexpr wchar_t kSiblingTypedRecordName[] = L"C4C91617-D0B9-4f9e-825F-F3DCDBB2DBFC";
inline constexpr wchar_t kTextRecordName[] = L"2C14B686-5925-45e2-A3AA-12F87FAE181C";

// A record whose columns the description names.
struct ITypedRecord {
    virtual void Reserved0() = 0;
    // Non-zero when the record can be used.
    virtual int32_t Initialise() = 0;
    virtual void Release() = 0;
    virtual void Reserved3() = 0;
    // Sets columns from "name=value&name=value"; 1 when every one is a column of the table.
    virtual int32_t SetValues(const wchar_t* pairs) = 0;
    // 1 when the column exists and takes an integer, or a text.
    virtual int32_t AddInt(const wchar_t* column, int32_t value) = 0;
    virtual int32_t AddString(const wchar_t* column, const wchar_t* value) = 0;
    virtual void Reserved7() = 0;
    // Stores the record; 1 when it was stored. `flags` is 0.
    virtual int32_t Write(int32_t flags) = 0;
    // 0 when records may be written.
    virtual int32_t Refused() = 0;
    virtual void Reserved10() = 0;
    virtual void Reserved11() = 0;
    virtual void Reserved12() = 0;
    virtual void Reserved13() = 0;
    virtual void Reserved14() = 0;
    virtual void Reserved15() = 0;
    virtual void Reserved16() = 0;
    virtual void Reserved17() = 0;
    // 1 when the description follows the grammar.
    virtual int32_t SetTable(const wchar_t* description) = 0;
};

// A record of a table the library knows by name: its values are one text.
struct ITextRecord {
    virtual void Reserved0() = 0;
    virtual int32_t Initialise() = 0;
    virtual void Release() = 0;
    virtual int32_t SetTable(const wchar_t* table) = 0;
    virtual int32_t SetData(const wchar_t* pairs) = 0;
    // Appends "&name=value".
    virtual int32_t AddInt(const wchar_t* name, int32_t value) = 0;
    virtual int32_t AddString(const wchar_t* name, const wchar_t* value) = 0;
    virtual void Reserved7() = 0;
    // 1 when the record was stored.
    virtual int32_t Write(int32_t flags) = 0;
    virtual int32_t Refused() = 0;
};

}  // namespace telvo

// The numbered strings of the string tables (XML 60002) that layout texts refer to with "%strN%".
// The first copy that defines an id wins.
#pragma once

#include "common/win.h"

#include <string>
#include <unordered_map>

class LmString {
public:
    static LmString& Instance();

    // Null when the table has no such id.
    [[nodiscard]] const wchar_t* GetString(int id) const;
    void RemoveAll() { m_strings.clear(); }
    // FALSE when the text does not parse or its root is not "string".
    BOOL LoadFromXml(const char* text);

private:
    LmString() = default;
    std::unordered_map<int, std::wstring> m_strings;
};

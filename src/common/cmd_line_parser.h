// Reads the command strings that other programs pass: keys start with "-" or "/", a value
// follows a ":" (in double quotes when it holds blanks). Keys are compared without case.
//
//   CCmdLineParser parser;
//   parser.Parse(L"/glidepad_func:showtip /from:\"tray menu\" -silent");
//   parser.GetValue(L"from");  // L"tray menu"
#pragma once

#include <map>
#include <string>

namespace rz {

class CCmdLineParser {
public:
    using Map = std::map<std::wstring, std::wstring>;

    CCmdLineParser() = default;
    virtual ~CCmdLineParser() = default;

    // Parses `commandLine` in place of anything parsed before. True when it holds a key.
    bool Parse(const wchar_t* commandLine);

    [[nodiscard]] Map::const_iterator FindKey(const std::wstring& key) const;
    [[nodiscard]] bool HasKey(const std::wstring& key) const { return FindKey(key) != m_values.end(); }
    // The key's value (empty when it has none); null when the key is missing.
    [[nodiscard]] const wchar_t* GetValue(const std::wstring& key) const;
    bool GetValueTo(const std::wstring& key, std::wstring& value) const;

    [[nodiscard]] const std::wstring& commandLine() const { return m_commandLine; }
    [[nodiscard]] const Map& values() const { return m_values; }
    [[nodiscard]] Map::const_iterator end() const { return m_values.end(); }

private:
    void Add(std::wstring key, std::wstring value);

    std::wstring m_commandLine;
    Map m_values;
};

}  // namespace rz

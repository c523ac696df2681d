#include "common/cmd_line_parser.h"

#include "common/text.h"

namespace rz {

void CCmdLineParser::Add(std::wstring key, std::wstring value) {
    if (key.empty()) return;
    // The first value of a repeated key wins.
    m_values.emplace(LowerCase(key), std::move(value));
}

bool CCmdLineParser::Parse(const wchar_t* commandLine) {
    if (!commandLine) return false;
    m_commandLine = commandLine;
    m_values.clear();
    const std::wstring& text = m_commandLine;
    const size_t size = text.size();
    size_t pos = 0;
    for (;;) {
        const size_t marker = text.find_first_of(L"-/", pos);
        if (marker == std::wstring::npos || marker + 1 >= size) break;
        const size_t keyStart = marker + 1;
        const size_t keyEnd = text.find_first_of(L" :", keyStart);
        if (keyEnd == std::wstring::npos) {
            Add(text.substr(keyStart), {});
            break;
        }
        std::wstring key = text.substr(keyStart, keyEnd - keyStart);
        // A blank ends a key without a value: the word after it is not its value.
        if (text[keyEnd] == L' ' || keyEnd + 1 == size) {
            Add(std::move(key), {});
            pos = keyEnd + 1;
            continue;
        }
        const size_t valueStart = keyEnd + 1;
        const bool quoted = text[valueStart] == L'"';
        const size_t from = quoted ? valueStart + 1 : valueStart;
        const size_t valueEnd = text.find(quoted ? L'"' : L' ', from);
        if (valueEnd == std::wstring::npos) {
            Add(std::move(key), text.substr(from));
            break;
        }
        Add(std::move(key), text.substr(from, valueEnd - from));
        pos = valueEnd + 1;
    }
    return !m_values.empty();
}

CCmdLineParser::Map::const_iterator CCmdLineParser::FindKey(const std::wstring& key) const {
    return m_values.find(LowerCase(key));
}

const wchar_t* CCmdLineParser::GetValue(const std::wstring& key) const {
    const auto found = FindKey(key);
    return found == m_values.end() ? nullptr : found->second.c_str();
}

bool CCmdLineParser::GetValueTo(const std::wstring& key, std::wstring& value) const {
    const auto found = FindKey(key);
    if (found == m_values.end()) return false;
    value = found->second;
    return true;
}

}  // namespace rz

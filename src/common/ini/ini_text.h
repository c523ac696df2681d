// The line rules shared by the map-based ini classes: how a file's bytes become text, how the text
// becomes sections of keys, and how the sections are written back.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rz::ini {

// Keys to values, and section names to their keys, ordered by UTF-16 code unit. Names are stored
// lower-cased.
using KeyMap = std::map<std::wstring, std::wstring>;
using SectionMap = std::map<std::wstring, KeyMap>;

// The text encodings that callers name by number.
enum IniEncoding : int {
    kIniAnsi = 1,   // the thread's ANSI code page, no byte-order mark
    kIniUtf8 = 2,   // UTF-8, written with EF BB BF
    kIniUtf16 = 3,  // UTF-16 little-endian, written with FF FE, read as it is
};

// The file's bytes as text: decoded by `encoding` up to the first zero character, every carriage
// return turned into a line feed. An unknown encoding gives an empty text.
[[nodiscard]] std::wstring DecodeIniBytes(std::string_view bytes, int encoding);

// `text` as the bytes of a file in `encoding`, byte-order mark included; nothing for an unknown
// encoding.
[[nodiscard]] std::optional<std::string> EncodeIniText(std::wstring_view text, int encoding);

// Reads `text` into `sections` from its first "[" on; `currentSection` is the section that keys
// go to. False when the text has no "[" or at the first line that is neither a section nor a
// key, keeping what was stored before it.
[[nodiscard]] bool ParseIniText(std::wstring_view text, SectionMap& sections, std::wstring& currentSection);

// The sections in map order, a "[name]" line and then "key=value" lines, each ending in CR LF.
// A line break inside a name or value is written as a blank, so that no value can add lines.
[[nodiscard]] std::wstring IniSectionsToText(const SectionMap& sections);

// The stored value, looked up with both names lower-cased; null when missing.
[[nodiscard]] const std::wstring* FindIniValue(const SectionMap& sections, std::wstring_view section,
                                               std::wstring_view key);

// Stores `value` under the lower-cased names, creating the section and key when missing.
void StoreIniValue(SectionMap& sections, std::wstring_view section, std::wstring_view key, std::wstring_view value);

}  // namespace rz::ini

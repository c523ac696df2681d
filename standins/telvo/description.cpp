/*
 * Turns a text such as "item:12 id:int name:string" into a table: the first entry gives its name
 * and number, the later ones its columns in order. The text is split at blanks, then each entry at
 * its first colon, and one bad entry refuses the whole description.
 */
#include "telvo/description.h"

#include <algorithm>

namespace telvo {
namespace {

// The views point into `text`, which must outlive them. Runs of blanks yield no empty entries, and
// a tab does not separate.
std::vector<std::wstring_view> Entries(std::wstring_view text) {
    std::vector<std::wstring_view> entries;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == L' ') ++at;
        const size_t end = std::min(text.find(L' ', at), text.size());
        if (end > at) entries.push_back(text.substr(at, end - at));
        at = end;
    }
    return entries;
}

std::optional<ColumnType> TypeOf(std::wstring_view name) {
    const struct {
        const wchar_t* name;
        ColumnType type;
    } types[] = {{L"byte", ColumnType::Byte},
                 {L"short", ColumnType::Short},
                 {L"int", ColumnType::Int},
                 {L"string", ColumnType::String},
                 {L"bit", ColumnType::Bit}};
    for (const auto& t : types) {
        if (name == t.name) return t.type;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Table> ParseDescription(std::wstring_view description) {
    const auto entries = Entries(description);
    if (entries.empty()) return std::nullopt;
    Table table;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::wstring_view entry = entries[i];
        const size_t colon = entry.find(L':');
        // Both sides must be non-empty, so the digit test below never sees an empty number, which
        // all_of would pass.
        if (colon == std::wstring_view::npos || colon == 0 || colon + 1 == entry.size()) return std::nullopt;
        const std::wstring_view name = entry.substr(0, colon), rest = entry.substr(colon + 1);
        if (i == 0) {
            // The number stays text, so leading zeros survive and no length overflows.
            if (!std::all_of(rest.begin(), rest.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
                return std::nullopt;
            table.name = name;
            table.number = rest;
            continue;
        }
        // An entry "a:int:x" leaves "int:x" here, which is no type.
        const auto type = TypeOf(rest);
        if (!type) return std::nullopt;
        if (std::any_of(table.columns.begin(), table.columns.end(), [&](const Column& c) { return c.name == name; }))
            return std::nullopt;
        table.columns.push_back({std::wstring(name), *type});
    }
    return table;
}

}  // namespace telvo

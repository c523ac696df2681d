// The table description of a typed record: "TABLE:NUMBER COLUMN:TYPE ...", entries apart by one or
// more blanks, types byte, short, int, string and bit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvo {

enum class ColumnType { Byte, Short, Int, String, Bit };

struct Column {
    std::wstring name;
    ColumnType type;
};

struct Table {
    std::wstring name;    // "velm_task_step"
    std::wstring number;  // "6553"
    std::vector<Column> columns;
};

// Nothing when an entry lacks its colon, a name or number is empty, a type is unknown, a number is
// not decimal, or a column is named twice.
[[nodiscard]] std::optional<Table> ParseDescription(std::wstring_view description);

}  // namespace telvo

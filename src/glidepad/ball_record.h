// One usage record of the ball, gathered column by column and written in either of the report
// library's forms: typed, against a table description, or text, under a table name.
//
//   BallRecord().Int(L"open", open).WriteText(L"velm_ball_open");
//
// Without the library nothing is written and the write answers 0.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rz {

class BallRecord {
public:
    BallRecord& Int(const wchar_t* column, int value);
    BallRecord& Text(const wchar_t* column, std::wstring_view value);

    // The library's answer to the write; 0 when it has no interface or refuses the description.
    int WriteTyped(const wchar_t* description) const;
    int WriteText(const wchar_t* table) const;

private:
    struct Column {
        const wchar_t* name;
        bool isText;
        int number;
        std::wstring text;
    };
    std::vector<Column> m_columns;
};

}  // namespace rz

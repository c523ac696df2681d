#include "telvo/records.h"

#include "common/no_throw.h"
#include "common/text.h"
#include "telvo/record_file.h"

namespace telvo {
namespace {

bool Named(const wchar_t* name) { return name && *name; }

// A table name of a text record: one word, nothing that would split the line.
bool IsTableName(const wchar_t* name) {
    if (!Named(name)) return false;
    for (const wchar_t* c = name; *c; ++c) {
        if (*c == L' ' || *c == L'\r' || *c == L'\n' || *c == L'\t') return false;
    }
    return true;
}

}  // namespace

int32_t TypedRecord::SetTable(const wchar_t* description) {
    return rz::NoThrow<int32_t>(0, [&]() -> int32_t {
        m_values.clear();
        m_table = description ? ParseDescription(description) : std::nullopt;
        return m_table ? 1 : 0;
    });
}

const Column* TypedRecord::Find(const wchar_t* column) const {
    if (!m_table || !Named(column)) return nullptr;
    for (const Column& c : m_table->columns) {
        if (c.name == column) return &c;
    }
    return nullptr;
}

int32_t TypedRecord::AddInt(const wchar_t* column, int32_t value) {
    return rz::NoThrow<int32_t>(0, [&]() -> int32_t {
        const Column* found = Find(column);
        if (!found || found->type == ColumnType::String) return 0;
        if (found->type == ColumnType::Bit && value != 0 && value != 1) return 0;
        m_values[found->name] = rz::Format(L"%d", value);
        return 1;
    });
}

int32_t TypedRecord::AddString(const wchar_t* column, const wchar_t* value) {
    return rz::NoThrow<int32_t>(0, [&]() -> int32_t {
        const Column* found = Find(column);
        if (!found || found->type != ColumnType::String) return 0;
        m_values[found->name] = EncodeValue(value ? value : L"");
        return 1;
    });
}

int32_t TypedRecord::SetValues(const wchar_t* pairs) {
    return rz::NoThrow<int32_t>(0, [&]() -> int32_t {
        if (!m_table || !pairs) return 0;
        int32_t all = 1;
        std::wstring_view rest = pairs;
        while (!rest.empty()) {
            const size_t amp = rest.find(L'&');
            const std::wstring_view pair = rest.substr(0, amp);
            rest = amp == std::wstring_view::npos ? std::wstring_view{} : rest.substr(amp + 1);
            const size_t equals = pair.find(L'=');
            const std::wstring name(pair.substr(0, equals));
            const Column* found = Find(name.c_str());
            if (!found || equals == std::wstring_view::npos) {
                all = 0;
                continue;
            }
            m_values[found->name] = std::wstring(pair.substr(equals + 1));
        }
        return all;
    });
}

int32_t TypedRecord::Write(int32_t) {
    return rz::NoThrow<int32_t>(0, [&]() -> int32_t {
        if (!m_table) return 0;
        std::wstring values;
        for (const Column& column : m_table->columns) {
            if (!values.empty()) values += L'&';
            const auto found = m_values.find(column.name);
            values += column.name + L"=" + (found == m_values.end() ? L"" : found->second);
        }
        return AppendRecord(m_table->name + L":" + m_table->number, values) ? 1 : 0;
    });
}

int32_t TextRecord::SetTable(const wchar_t* table) {
    return rz::NoThrow<int32_t>(0, [&]() -> int32_t {
        if (!IsTableName(table)) return 0;
        m_table = table;
        return 1;
    });
}

int32_t TextRecord::SetData(const wchar_t* pairs) {
    return rz::NoThrow<int32_t>(0, [&]() -> int32_t {
        m_data = pairs ? pairs : L"";
        return 1;
    });
}

int32_t TextRecord::AddInt(const wchar_t* name, int32_t value) {
    return rz::NoThrow<int32_t>(0, [&]() -> int32_t {
        if (!Named(name)) return 0;
        m_data += (m_data.empty() ? L"" : L"&") + EncodeValue(name) + rz::Format(L"=%d", value);
        return 1;
    });
}

int32_t TextRecord::AddString(const wchar_t* name, const wchar_t* value) {
    return rz::NoThrow<int32_t>(0, [&]() -> int32_t {
        if (!Named(name)) return 0;
        m_data += (m_data.empty() ? L"" : L"&") + EncodeValue(name) + L"=" + EncodeValue(value ? value : L"");
        return 1;
    });
}

int32_t TextRecord::Write(int32_t) {
    return rz::NoThrow<int32_t>(0, [&]() -> int32_t {
        if (m_table.empty()) return 0;
        return AppendRecord(m_table, m_data) ? 1 : 0;
    });
}

}  // namespace telvo

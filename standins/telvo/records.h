// The library's record objects: a typed record checked against its description, and a text record
// of a table known by name. A written record becomes one line of the record file.
#pragma once

#include "suite/telvo.h"
#include "telvo/description.h"

#include <map>
#include <optional>
#include <string>

namespace telvo {

class TypedRecord final : public ITypedRecord {
public:
    void Reserved0() override {}
    int32_t Initialise() override { return 1; }
    void Release() override { delete this; }
    void Reserved3() override {}
    int32_t SetValues(const wchar_t* pairs) override;
    int32_t AddInt(const wchar_t* column, int32_t value) override;
    int32_t AddString(const wchar_t* column, const wchar_t* value) override;
    void Reserved7() override {}
    int32_t Write(int32_t flags) override;
    int32_t Refused() override { return 0; }
    void Reserved10() override {}
    void Reserved11() override {}
    void Reserved12() override {}
    void Reserved13() override {}
    void Reserved14() override {}
    void Reserved15() override {}
    void Reserved16() override {}
    void Reserved17() override {}
    int32_t SetTable(const wchar_t* description) override;

private:
    [[nodiscard]] const Column* Find(const wchar_t* column) const;

    std::optional<Table> m_table;
    std::map<std::wstring, std::wstring> m_values;
};

class TextRecord final : public ITextRecord {
public:
    void Reserved0() override {}
    int32_t Initialise() override { return 1; }
    void Release() override { delete this; }
    int32_t SetTable(const wchar_t* table) override;
    int32_t SetData(const wchar_t* pairs) override;
    int32_t AddInt(const wchar_t* name, int32_t value) override;
    int32_t AddString(const wchar_t* name, const wchar_t* value) override;
    void Reserved7() override {}
    int32_t Write(int32_t flags) override;
    int32_t Refused() override { return 0; }

private:
    std::wstring m_table;
    std::wstring m_data;
};

}  // namespace telvo

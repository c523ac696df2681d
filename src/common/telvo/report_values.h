// The values text of a text usage record: name=value pairs joined by "&". A values text that holds
// any outside text (a path, an address, a title) is built here, so that such a text cannot end
// its pair early and add pairs of its own.
//
//   client.SetData(KReportValues().Add(L"from", 1).Add(L"path", path));
#pragma once

#include <string>
#include <string_view>

class KReportValues {
public:
    // Names are the table's column names, written by the code. Texts are percent-encoded where
    // they hold "%", "&", "=" or a line break, as the library reads them.
    KReportValues& Add(std::wstring_view name, long long value);
    KReportValues& Add(std::wstring_view name, int value) { return Add(name, static_cast<long long>(value)); }
    KReportValues& Add(std::wstring_view name, std::wstring_view text);
    KReportValues& Add(std::wstring_view name, const wchar_t* text) {
        return Add(name, std::wstring_view(text ? text : L""));
    }

    [[nodiscard]] const std::wstring& Text() const { return m_text; }

private:
    void AddPair(std::wstring_view name, std::wstring_view encodedValue);

    std::wstring m_text;
};

// A value as it stands in a values text.
[[nodiscard]] std::wstring EncodeReportValue(std::wstring_view value);

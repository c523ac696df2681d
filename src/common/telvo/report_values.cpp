#include "common/telvo/report_values.h"

#include "common/text.h"

KReportValues& KReportValues::Add(std::wstring_view name, long long value) {
    AddPair(name, std::to_wstring(value));
    return *this;
}

KReportValues& KReportValues::Add(std::wstring_view name, std::wstring_view text) {
    AddPair(name, EncodeReportValue(text));
    return *this;
}

void KReportValues::AddPair(std::wstring_view name, std::wstring_view encodedValue) {
    if (!m_text.empty()) m_text += L'&';
    m_text.append(name);
    m_text += L'=';
    m_text.append(encodedValue);
}

std::wstring EncodeReportValue(std::wstring_view value) {
    std::wstring encoded;
    encoded.reserve(value.size());
    for (const wchar_t c : value) {
        if (c == L'%' || c == L'&' || c == L'=' || c == L'\r' || c == L'\n') {
            encoded += rz::Format(L"%%%02X", static_cast<unsigned>(c));
        } else {
            encoded += c;
        }
    }
    return encoded;
}

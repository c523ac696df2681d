// Writing JSON text, compact or laid out on lines with "\r\n".
#include "common/lm_json.h"

#include "common/text.h"

namespace rz::LmJson {
namespace {

void Blanks(std::wstring& out, int count) { out.append(static_cast<size_t>(count > 0 ? count : 0), L' '); }

void LineBreak(std::wstring& out) { out += L"\r\n"; }

void WriteQuoted(std::wstring& out, std::wstring_view text) {
    out += L'"';
    for (const wchar_t c : text) {
        switch (c) {
            case L'"':
                out += L"\\\"";
                break;
            case L'\\':
                out += L"\\\\";
                break;
            case L'/':
                out += L"\\/";
                break;
            case L'\b':
                out += L"\\b";
                break;
            case L'\f':
                out += L"\\f";
                break;
            case L'\n':
                out += L"\\n";
                break;
            case L'\r':
                out += L"\\r";
                break;
            case L'\t':
                out += L"\\t";
                break;
            default:
                if (c < 32 || (c >= 127 && c <= 255)) {
                    out += Format(L"\\u%04x", static_cast<unsigned>(c));
                } else {
                    out += c;
                }
        }
    }
    out += L'"';
}

bool IsContainer(const Value& value) { return value.Type() == ValueType::Array || value.Type() == ValueType::Object; }

}  // namespace

bool ValueNull::Write(std::wstring& out, bool, int, int) const {
    out += L"null";
    return true;
}

bool ValueBool::Write(std::wstring& out, bool, int, int) const {
    out += value ? L"true" : L"false";
    return true;
}

bool ValueString::Write(std::wstring& out, bool, int, int) const {
    WriteQuoted(out, value);
    return true;
}

bool ValueLong::Write(std::wstring& out, bool, int, int) const {
    out += std::to_wstring(value);
    return true;
}

bool ValueLongLong::Write(std::wstring& out, bool, int, int) const {
    out += std::to_wstring(value);
    return true;
}

bool ValueObject::Write(std::wstring& out, bool pretty, int indent, int step) const {
    out += L'{';
    if (pretty) LineBreak(out);
    size_t left = m_members.size();
    for (const auto& [key, member] : m_members) {
        if (pretty) Blanks(out, indent + step);
        WriteQuoted(out, key);
        out += pretty ? L" : " : L":";
        if (!member->Write(out, pretty, indent + step, step)) return false;
        if (--left) out += L',';
        if (pretty) LineBreak(out);
    }
    if (pretty) Blanks(out, indent);
    out += L'}';
    return true;
}

bool ValueArray::Write(std::wstring& out, bool pretty, int indent, int step) const {
    bool broken = pretty && m_items.size() >= 2;
    for (const auto& item : m_items) broken = broken || (pretty && IsContainer(*item));
    out += L'[';
    if (broken) LineBreak(out);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0) {
            out += pretty ? L", " : L",";
            if (broken) LineBreak(out);
        }
        if (broken) Blanks(out, indent + step);
        if (!m_items[i]->Write(out, pretty, indent + step, step)) return false;
    }
    if (broken) {
        LineBreak(out);
        Blanks(out, indent);
    }
    out += L']';
    return true;
}

std::wstring Document::ToString(bool pretty) const {
    std::wstring out;
    if (!m_root || !m_root->Write(out, pretty, 0, 4)) return {};
    return out;
}

}  // namespace rz::LmJson

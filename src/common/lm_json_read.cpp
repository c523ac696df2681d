// Reading JSON text. The text may come from a download, so every step checks what is left and the
// nesting is bounded; the first error recorded ends the whole read.
#include "common/lm_json.h"

namespace rz::LmJson {

struct ReaderState {
    explicit ReaderState(std::wstring_view t) : text(t) {}

    [[nodiscard]] bool AtEnd() const { return pos >= text.size(); }
    [[nodiscard]] wchar_t Peek() const { return text[pos]; }
    [[nodiscard]] bool Sees(wchar_t c) const { return !AtEnd() && Peek() == c; }
    [[nodiscard]] bool StartsWith(std::wstring_view word) const { return text.substr(pos, word.size()) == word; }

    void SkipBlanks() {
        while (!AtEnd() && (Peek() == L' ' || Peek() == L'\t' || Peek() == L'\n' || Peek() == L'\r')) ++pos;
    }

    // Records the first error only, at `at` (the current position by default).
    void Fail(int code) { Fail(code, pos); }
    void Fail(int code, size_t at) {
        if (error.code != kErrorNone) return;
        error.code = code;
        const std::wstring_view before = text.substr(0, at);
        const size_t lastBreak = before.rfind(L'\n');
        error.line = 1;
        for (const wchar_t c : before) error.line += c == L'\n';
        error.column = static_cast<int>(lastBreak == std::wstring_view::npos ? at + 1 : at - lastBreak);
    }

    std::wstring_view text;
    size_t pos = 0;
    Error error;
    int depth = 0;
};

namespace {

// Counts one level of arrays and objects for as long as it lives.
class Nesting {
public:
    explicit Nesting(ReaderState& state) : m_state(state) { ++m_state.depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    ~Nesting() { --m_state.depth; }
    [[nodiscard]] bool TooDeep() const { return m_state.depth > kMaxNesting; }

private:
    ReaderState& m_state;
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// An optional minus and decimal digits; the digits wrap without an overflow check.
template <typename Unsigned>
bool ReadInteger(ReaderState& state, Unsigned& out) {
    size_t p = state.pos;
    const bool negative = p < state.text.size() && state.text[p] == L'-';
    if (negative && ++p == state.text.size()) {
        state.Fail(kErrorLoneMinus, p - 1);
        return false;
    }
    if (p == state.text.size() || !IsDigit(state.text[p])) return false;
    Unsigned value = 0;
    for (; p < state.text.size() && IsDigit(state.text[p]); ++p) value = value * 10 + (state.text[p] - L'0');
    out = negative ? Unsigned(0) - value : value;
    state.pos = p;
    return true;
}

bool ReadStringText(ReaderState& state, std::wstring& out) {
    state.SkipBlanks();
    if (!state.Sees(L'"')) {
        state.Fail(kErrorStringStart);
        return false;
    }
    ++state.pos;
    out.clear();
    for (;;) {
        if (state.AtEnd()) {
            state.Fail(kErrorStringEnd);
            return false;
        }
        const wchar_t c = state.text[state.pos++];
        if (c == L'"') return true;
        // A zero would cut the text short wherever it is read as a C string, and is written back as
        // "\u0000", which is refused: the string ends badly here.
        if (c == L'\0') {
            state.Fail(kErrorStringEnd, state.pos - 1);
            return false;
        }
        if (c != L'\\') {
            out += c;
            continue;
        }
        const size_t escape = state.pos - 1;
        if (state.AtEnd()) {
            state.Fail(kErrorStringEnd);
            return false;
        }
        switch (const wchar_t e = state.text[state.pos++]) {
            case L'"':
            case L'\\':
            case L'/':
                out += e;
                break;
            case L'b':
                out += L'\b';
                break;
            case L'f':
                out += L'\f';
                break;
            case L'n':
                out += L'\n';
                break;
            case L'r':
                out += L'\r';
                break;
            case L't':
                out += L'\t';
                break;
            case L'u': {
                unsigned unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = state.AtEnd() ? -1 : HexDigit(state.text[state.pos]);
                    if (digit < 0) {
                        state.Fail(kErrorBadEscape, escape);
                        return false;
                    }
                    unit = unit * 16 + static_cast<unsigned>(digit);
                    ++state.pos;
                }
                if (unit == 0) {
                    state.Fail(kErrorBadEscape, escape);
                    return false;
                }
                out += static_cast<wchar_t>(unit);
                break;
            }
            default:
                state.Fail(kErrorBadEscape, escape);
                return false;
        }
    }
}

// An array item or member value, of the type its first character announces.
std::unique_ptr<Value> ReadItem(ReaderState& state) {
    state.SkipBlanks();
    ValueType type = ValueType::None;
    if (!state.AtEnd()) {
        const wchar_t c = state.Peek();
        if (c == L'n') {
            type = ValueType::Null;
        } else if (c == L't' || c == L'f') {
            type = ValueType::Bool;
        } else if (c == L'"') {
            type = ValueType::String;
        } else if (c == L'[') {
            type = ValueType::Array;
        } else if (c == L'{') {
            type = ValueType::Object;
        } else if (c == L'-' || IsDigit(c)) {
            type = ValueType::LongLong;
        }
    }
    auto value = MakeValue(type);
    if (!value || !value->Read(state)) {
        state.Fail(kErrorBadValue);
        return nullptr;
    }
    return value;
}

// After an item or member: true on to the next one, false at the closing bracket or an error.
bool NextOrClose(ReaderState& state, wchar_t close, bool& closed) {
    state.SkipBlanks();
    closed = state.Sees(close);
    if (closed || state.Sees(L',')) {
        ++state.pos;
        return !closed;
    }
    state.Fail(kErrorMissingSeparator);
    return false;
}

}  // namespace

bool ValueNull::Read(ReaderState& state) {
    if (!state.StartsWith(L"null")) return false;
    state.pos += 4;
    return true;
}

bool ValueBool::Read(ReaderState& state) {
    if (state.StartsWith(L"true")) {
        value = true;
        state.pos += 4;
        return true;
    }
    if (state.StartsWith(L"false")) {
        value = false;
        state.pos += 5;
        return true;
    }
    return false;
}

bool ValueLong::Read(ReaderState& state) {
    uint32_t number = 0;
    if (!ReadInteger(state, number)) return false;
    value = static_cast<int32_t>(number);
    return true;
}

bool ValueLongLong::Read(ReaderState& state) {
    uint64_t number = 0;
    if (!ReadInteger(state, number)) return false;
    value = static_cast<int64_t>(number);
    return true;
}

bool ValueString::Read(ReaderState& state) { return ReadStringText(state, value); }

// Steps over the opening bracket of an array or object and the blanks after it, within the nesting
// limit; false with the error set.
static bool EnterContainer(ReaderState& state, wchar_t open, int missingCode, const Nesting& level) {
    state.SkipBlanks();
    if (!state.Sees(open)) {
        state.Fail(missingCode);
        return false;
    }
    if (level.TooDeep()) {
        state.Fail(kErrorBadValue);
        return false;
    }
    ++state.pos;
    state.SkipBlanks();
    return true;
}

bool ValueArray::Read(ReaderState& state) {
    const Nesting level(state);
    if (!EnterContainer(state, L'[', kErrorArrayStart, level)) return false;
    if (state.Sees(L']')) {
        ++state.pos;
        return true;
    }
    bool closed = false;
    do {
        auto item = ReadItem(state);
        if (!item) return false;
        Append(std::move(item));
    } while (NextOrClose(state, L']', closed));
    return closed;
}

bool ValueObject::Read(ReaderState& state) {
    const Nesting level(state);
    if (!EnterContainer(state, L'{', kErrorObjectStart, level)) return false;
    if (state.Sees(L'}')) {
        ++state.pos;
        return true;
    }
    bool closed = false;
    std::wstring key;
    do {
        if (!ReadStringText(state, key)) return false;
        state.SkipBlanks();
        if (!state.Sees(L':')) {
            state.Fail(kErrorMissingColon);
            return false;
        }
        ++state.pos;
        auto value = ReadItem(state);
        if (!value) return false;
        Set(key, std::move(value));
    } while (NextOrClose(state, L'}', closed));
    return closed;
}

bool Document::Parse(std::wstring_view text) {
    m_error = {};
    SetRoot(nullptr);
    const ValueType tries[] = {ValueType::Bool,   ValueType::LongLong, ValueType::Long,
                               ValueType::String, ValueType::Array,    ValueType::Object};
    for (const ValueType type : tries) {
        auto root = MakeValue(type);
        ReaderState state(text);
        if (root->Read(state)) {
            SetRoot(std::move(root));
            m_error = {};
            return true;
        }
        m_error = state.error;
    }
    return false;
}

}  // namespace rz::LmJson

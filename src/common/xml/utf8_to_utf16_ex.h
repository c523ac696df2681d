// Converts UTF-8 text to wide text once, at construction. Short results live in the object itself,
// so that the common case costs no allocation.
#pragma once

#include "common/win.h"

#include <cstddef>

template <size_t N>
class KUTF8ToUTF16Ex {
public:
    // A null `text` gives a null result.
    explicit KUTF8ToUTF16Ex(const char* text) {
        if (!text) return;
        const int units = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
        if (units <= 0) {
            m_inline[0] = L'\0';
            m_text = m_inline;
            m_length = 1;
            return;
        }
        m_text = size_t(units) <= N ? m_inline : new wchar_t[size_t(units)];
        if (::MultiByteToWideChar(CP_UTF8, 0, text, -1, m_text, units) == units) {
            m_length = units;
        } else {
            m_text[0] = L'\0';
            m_length = 1;
        }
    }
    KUTF8ToUTF16Ex(const KUTF8ToUTF16Ex&) = delete;
    KUTF8ToUTF16Ex& operator=(const KUTF8ToUTF16Ex&) = delete;
    virtual ~KUTF8ToUTF16Ex() {
        if (m_text != m_inline) delete[] m_text;
    }

    [[nodiscard]] const wchar_t* c_str() const { return m_text; }
    operator const wchar_t*() const { return m_text; }
    // Units of the result, terminator included; 0 for a null input.
    [[nodiscard]] int Length() const { return m_length; }

private:
    wchar_t* m_text = nullptr;
    wchar_t m_inline[N];
    int m_length = 0;
};

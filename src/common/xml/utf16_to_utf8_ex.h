// Converts wide text to UTF-8 once, at construction. Short results live in the object itself, so
// that the common case costs no allocation.
#pragma once

#include "common/win.h"

#include <cstddef>

template <size_t N>
class KUTF16ToUTF8Ex {
public:
    // A null `text` gives a null result.
    explicit KUTF16ToUTF8Ex(const wchar_t* text) {
        if (!text) return;
        const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        if (bytes <= 0) {
            m_inline[0] = '\0';
            m_text = m_inline;
            m_length = 1;
            return;
        }
        m_text = size_t(bytes) <= N ? m_inline : new char[size_t(bytes)];
        if (::WideCharToMultiByte(CP_UTF8, 0, text, -1, m_text, bytes, nullptr, nullptr) == bytes) {
            m_length = bytes;
        } else {
            m_text[0] = '\0';
            m_length = 1;
        }
    }
    KUTF16ToUTF8Ex(const KUTF16ToUTF8Ex&) = delete;
    KUTF16ToUTF8Ex& operator=(const KUTF16ToUTF8Ex&) = delete;
    virtual ~KUTF16ToUTF8Ex() {
        if (m_text != m_inline) delete[] m_text;
    }

    [[nodiscard]] const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }
    // Bytes of the result, terminator included; 0 for a null input.
    [[nodiscard]] int Length() const { return m_length; }

private:
    char* m_text = nullptr;
    char m_inline[N];
    int m_length = 0;
};

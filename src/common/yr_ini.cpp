#include "common/yr_ini.h"

#include "common/win.h"

namespace yr::WinUtils {

namespace {

constexpr DWORD kReadStep = 512;

}  // namespace

std::wstring YRIni::ReadString(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) const {
    if (m_path.empty()) return fallback ? fallback : L"";
    std::wstring buffer;
    for (DWORD size = kReadStep;; size += kReadStep) {
        buffer.assign(size, L'\0');
        const DWORD length = ::GetPrivateProfileStringW(section, key, fallback, buffer.data(), size, m_path.c_str());
        // A value that fills the buffer may have been cut: read again with more room.
        if (length + 1 < size) {
            buffer.resize(length);
            return buffer;
        }
    }
}

}  // namespace yr::WinUtils

#include "common/file_version_info.h"

#include "common/text.h"
#include "common/text_util.h"

#include <cwchar>

namespace rz {

namespace {
constexpr WORD kWesternCodePage = 1252;
}

std::unique_ptr<FileVersionInfo> FileVersionInfo::Create(const wchar_t* path) {
    if (!path) return nullptr;
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0) return nullptr;
    std::unique_ptr<FileVersionInfo> info(new FileVersionInfo);
    info->m_data.resize(size);
    if (!::GetFileVersionInfoW(path, 0, size, info->m_data.data())) return nullptr;
    void* translation = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(info->m_data.data(), L"\\VarFileInfo\\Translation", &translation, &length) || !translation ||
        length < 2 * sizeof(WORD)) {
        return nullptr;
    }
    info->m_language = static_cast<const WORD*>(translation)[0];
    info->m_codePage = static_cast<const WORD*>(translation)[1];
    void* fixed = nullptr;
    if (::VerQueryValueW(info->m_data.data(), L"\\", &fixed, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        info->m_fixed = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    }
    return info;
}

bool FileVersionInfo::QueryString(const wchar_t* name, std::wstring& value) const {
    value.clear();
    if (!name) return false;
    const WORD userLanguage = ::GetUserDefaultLangID();
    const WORD tries[][2] = {{m_language, m_codePage},
                             {userLanguage, m_codePage},
                             {m_language, kWesternCodePage},
                             {userLanguage, kWesternCodePage}};
    for (const auto& pair : tries) {
        const std::wstring block = Format(L"\\StringFileInfo\\%04x%04x\\%ls", pair[0], pair[1], name);
        void* text = nullptr;
        UINT length = 0;
        if (::VerQueryValueW(m_data.data(), block.c_str(), &text, &length) && text && length > 0) {
            const auto* chars = static_cast<const wchar_t*>(text);
            value.assign(chars, ::wcsnlen(chars, length));
            return true;
        }
    }
    return false;
}

std::wstring FileVersionInfo::GetString(const wchar_t* name) const {
    std::wstring value;
    QueryString(name, value);
    return value;
}

uint64_t FileVersionInfo::ParseVersion(const wchar_t* text) {
    if (!text) return 0;
    std::vector<std::wstring> pieces;
    SplitString(text, L',', pieces);
    if (pieces.size() != 4) return 0;
    uint32_t n[4];
    for (int i = 0; i < 4; ++i) n[i] = uint32_t(::_wtoi(pieces[i].c_str()));
    return uint64_t((n[0] << 16) | n[1]) << 32 | ((n[2] << 16) | n[3]);
}

}  // namespace rz

#include "common/launch/env_path.h"

namespace rz {

std::vector<std::wstring> SplitPathList(std::wstring_view text) {
    if (!text.empty() && text.back() == L'\0') text.remove_suffix(1);
    std::vector<std::wstring> pieces;
    if (text.empty()) return pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L';', start);
        pieces.emplace_back(text.substr(start, end == std::wstring_view::npos ? text.npos : end - start));
        if (end == std::wstring_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

std::optional<std::wstring> PathWithFolderFirst(std::wstring_view path, std::wstring_view folder) {
    for (const auto& entry : SplitPathList(path)) {
        if (entry == folder) return std::nullopt;
    }
    std::wstring value(folder);
    value += L';';
    value += path;
    return value;
}

bool EnsureFolderOnProcessPath(const std::wstring& folder) {
    std::wstring path;
    const DWORD needed = ::GetEnvironmentVariableW(L"Path", nullptr, 0);
    if (needed > 0) {
        path.resize(needed);
        const DWORD length = ::GetEnvironmentVariableW(L"Path", path.data(), needed);
        path.resize(length < needed ? length : 0);
    }
    const auto value = PathWithFolderFirst(path, folder);
    return !value || ::SetEnvironmentVariableW(L"Path", value->c_str());
}

KEnvBlockPtr KEnvBlockPtr::Current() {
    KEnvBlockPtr block;
    if (wchar_t* strings = ::GetEnvironmentStringsW()) {
        block.m_block.reset(strings, [](wchar_t* p) { ::FreeEnvironmentStringsW(p); });
    }
    return block;
}

}  // namespace rz

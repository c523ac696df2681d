#include "common/safe_path.h"

namespace rz {

bool IsConfinedRelativePath(std::wstring_view relative) {
    if (relative.empty()) return false;
    if (relative.front() == L'\\' || relative.front() == L'/') return false;
    if (relative.find(L':') != std::wstring_view::npos) return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of(L"\\/", start);
        if (end == std::wstring_view::npos) end = relative.size();
        const std::wstring_view part = relative.substr(start, end - start);
        // Windows drops trailing dots and blanks, so ". ." and ".. " are parent steps too.
        const size_t kept = part.find_last_not_of(L". ");
        if (!part.empty() && kept == std::wstring_view::npos) return false;
        start = end + 1;
    }
    return true;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    for (auto& c : path) {
        if (c == L'/') c = L'\\';
    }
    while (!name.empty() && (name.front() == L'\\' || name.front() == L'/')) name.remove_prefix(1);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    for (wchar_t c : name) path += c == L'/' ? L'\\' : c;
    return path;
}

std::optional<std::wstring> ConfinePath(std::wstring_view folder, std::wstring_view relative) {
    if (folder.empty() || !IsConfinedRelativePath(relative)) return std::nullopt;
    return JoinPath(folder, relative);
}

}  // namespace rz

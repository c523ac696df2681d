#include "common/path_within.h"

#include "common/text.h"
#include "common/win.h"

namespace rz {

namespace {

std::wstring FullPathOf(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(full, length);
}

}  // namespace

std::wstring NormalizePath(std::wstring_view base, std::wstring_view relative) {
    const std::wstring fullBase = FullPathOf(std::wstring(base));
    if (fullBase.empty()) return {};
    std::wstring joined(base);
    joined += L'\\';
    joined += relative;
    const std::wstring full = FullPathOf(joined);
    size_t slash = full.find_last_of(L'\\');
    if (slash == std::wstring::npos) slash = full.find_last_of(L'/');
    if (slash == std::wstring::npos) return {};
    if (!IsPathWithinDir(fullBase, std::wstring_view(full).substr(0, slash + 1))) return {};
    return full;
}

bool IsPathWithinDir(std::wstring_view folder, std::wstring_view path) {
    std::wstring f(folder), p(path);
    NormalizeSlashes(f);
    NormalizeSlashes(p);
    if (p.size() > f.size()) {
        return p[f.size()] == L'\\' && EqualsNoCase(std::wstring_view(p).substr(0, f.size()), f);
    }
    return p.size() == f.size() && EqualsNoCase(p, f);
}

void NormalizeSlashes(std::wstring& path) {
    for (auto& c : path) {
        if (c == L'/') c = L'\\';
    }
    CollapseBackslashRuns(path);
    while (!path.empty() && path.back() == L'\\') path.pop_back();
}

bool CollapseBackslashRuns(std::wstring& text) {
    std::wstring collapsed;
    collapsed.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\\' && !collapsed.empty() && collapsed.back() == L'\\') continue;
        collapsed += c;
    }
    if (collapsed.size() == text.size()) return false;
    text = std::move(collapsed);
    return true;
}

}  // namespace rz

#include "scripthost/xr_resources.h"

#include "common/handle.h"
#include "common/module_path.h"
#include "common/safe_path.h"

#include <algorithm>

namespace rz {

namespace {
constexpr std::wstring_view kResScheme = L"res:///";
constexpr std::wstring_view kFileScheme = L"vl:///";
}  // namespace

std::wstring XrResourceName(std::wstring_view url) {
    const size_t dot = url.rfind(L'.');
    if (dot == std::wstring_view::npos || dot < kResScheme.size()) return {};
    return std::wstring(url.substr(kResScheme.size(), dot - kResScheme.size()));
}

std::optional<std::vector<uint8_t>> CopyXrResource(HMODULE module, std::wstring_view name) {
    if (name.empty()) return std::nullopt;
    const std::wstring key(name);
    HRSRC info = ::FindResourceW(module, key.c_str(), L"XRRES");
    if (!info) return std::nullopt;
    const DWORD size = ::SizeofResource(module, info);
    HGLOBAL loaded = ::LoadResource(module, info);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data || size == 0) return std::nullopt;
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

std::optional<std::wstring> XrFilePathFromUrl(std::wstring_view installDir, std::wstring_view url) {
    const size_t at = url.find(kFileScheme);
    if (installDir.empty() || at == std::wstring_view::npos) return std::nullopt;
    return ConfinePath(installDir, url.substr(at + kFileScheme.size()));
}

int OnLoadResFromModule(HMODULE module, std::wstring_view url, IXrResSink* sink) {
    if (!sink || url.find(kResScheme) == std::wstring_view::npos) return -1;
    const auto bytes = CopyXrResource(module, XrResourceName(url));
    if (!bytes) return -1;
    sink->Write(bytes->data(), bytes->size());
    return 0;
}

int ReadFileForEngine(const std::wstring& path, IXrResSink* sink) {
    if (!sink || !::PathFileExistsW(path.c_str())) return -1;
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return -1;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFE) return -1;
    std::vector<uint8_t> buffer(size_t(size.QuadPart) + 1, 0);
    DWORD read = 0;
    if (size.QuadPart > 0 &&
        (!::ReadFile(file.get(), buffer.data(), DWORD(size.QuadPart), &read, nullptr) || read != DWORD(size.QuadPart)))
        return -1;
    sink->Write(buffer.data(), size_t(size.QuadPart));
    return 0;
}

int OnLoadResFromFile(std::wstring_view installDir, std::wstring_view url, IXrResSink* sink) {
    const auto path = XrFilePathFromUrl(installDir, url);
    return path ? ReadFileForEngine(*path, sink) : -1;
}

HMODULE ThisModuleHandle() { return GetCurrentModule(); }

}  // namespace rz

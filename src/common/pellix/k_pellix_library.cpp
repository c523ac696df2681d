#include "common/pellix/k_pellix_library.h"

#include "common/product_paths.h"
#include "common/safe_path.h"
#include "common/settings_store.h"

#include <vector>

namespace {

constexpr wchar_t kLibraryName[] = L"pellix.dll";

std::wstring HostExecutableFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) break;
        path.resize(path.size() * 2);
    }
    std::wstring folder(path.data());
    folder.erase(folder.find_last_of(L'\\') + 1);
    return folder;
}

}  // namespace

std::wstring GetSuiteProgramPath() { return rz::GetSuiteInstallDir(); }

std::wstring GetDriverProductAppPath() {
    std::wstring folder;
    // A missing or empty value gives no folder at all, never a lone backslash (the drive's root).
    if (!rz::ReadProductRegValue(L"software\\Hostrane\\Tractwise", folder, L"AppPath")) return {};
    return folder + L"\\";
}

KPellixLibrary::KPellixLibrary() : KPellixLibrary(rz::GetHostProductId()->id) {}

KPellixLibrary::KPellixLibrary(int hostProductId) {
    if (hostProductId == rz::kProductDriverManager)
        LoadFromDriverProduct();
    else
        LoadFromSuite();
}

bool KPellixLibrary::LoadFromSuite() { return LoadWithLastFolder(GetSuiteProgramPath()); }

bool KPellixLibrary::LoadFromDriverProduct() { return LoadWithLastFolder(GetDriverProductAppPath()); }

bool KPellixLibrary::LoadWithLastFolder(const std::wstring& folder) {
    m_module = ::GetModuleHandleW(kLibraryName);
    if (!m_module) {
        if (const std::wstring beside = HostExecutableFolder(); !beside.empty())
            m_module = ::LoadLibraryW(rz::JoinPath(beside, kLibraryName).c_str());
    }
    if (!m_module && !folder.empty()) m_module = ::LoadLibraryW(rz::JoinPath(folder, kLibraryName).c_str());
    m_query = m_module ? reinterpret_cast<pellix::DllQueryInterfaceFn>(
                             reinterpret_cast<void*>(::GetProcAddress(m_module, pellix::kQueryExport)))
                       : nullptr;
    return m_query != nullptr;
}

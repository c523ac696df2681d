#include "common/pellix/k_pellix_library.h"

#include "common/module_path.h"
#include "common/product_paths.h"
#include "common/safe_path.h"
#include "common/settings_store.h"

namespace {

constexpr wchar_t kLibraryName[] = L"pellix.dll";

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
        if (const std::wstring beside = rz::GetModuleDir(nullptr); !beside.empty())
            m_module = ::LoadLibraryW(rz::JoinPath(beside, kLibraryName).c_str());
    }
    if (!m_module && !folder.empty()) m_module = ::LoadLibraryW(rz::JoinPath(folder, kLibraryName).c_str());
    m_query = m_module ? reinterpret_cast<pellix::DllQueryInterfaceFn>(
                             reinterpret_cast<void*>(::GetProcAddress(m_module, pellix::kQueryExport)))
                       : nullptr;
    return m_query != nullptr;
}

#include "suite_registration.h"

#include "common/reg_key.h"
#include "common/settings_store.h"

namespace ombrel {

bool RegisterSuiteFolder(const std::wstring& hostFolder) {
    rz::KRegKey key;
    if (!key.Open(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, false)) return false;
    std::wstring registered;
    if (key.QueryString(L"ProgramPath", registered) && !registered.empty()) return true;
    const auto bytes = static_cast<DWORD>((hostFolder.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.Get(), L"ProgramPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(hostFolder.c_str()),
                            bytes) == ERROR_SUCCESS;
}

}  // namespace ombrel

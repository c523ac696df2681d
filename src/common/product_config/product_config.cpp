#include "common/product_config/product_config.h"

#include "common/product_paths.h"
#include "common/settings_store.h"
#include "common/win.h"

namespace rz {

std::wstring DataPathOf(const std::wstring& folder) {
    if (folder.empty() || folder.size() >= MAX_PATH) return {};
    wchar_t path[MAX_PATH] = {};
    folder.copy(path, folder.size());
    return ::PathAppendW(path, L"data") ? std::wstring(path) : std::wstring();
}

KSdkProductConfig::KSdkProductConfig() {
    const HostProductInfo* host = GetHostProductId();
    m_installPath = host ? host->folder : std::wstring();
    m_dataPath = DataPathOf(m_installPath);
}

int KSdkProductConfig::GetProductId() {
    const HostProductInfo* host = GetHostProductId();
    return host ? host->id : kProductSuite;
}

KVelmProductConfig::KVelmProductConfig() : m_installPath(GetSuiteInstallDir()), m_dataPath(DataPathOf(m_installPath)) {}

}  // namespace rz

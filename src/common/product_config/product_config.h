// The product configurations that tell the utility library which product it works for, and the
// callback through which it answers a translated address.
#pragma once

#include "suite/fennix.h"

#include <string>

namespace rz {

// The product that hosts the module: its install folder, that folder's "data", and its id.
class KSdkProductConfig : public IProductConfig {
public:
    KSdkProductConfig();
    int GetConfigVersion() override { return 1; }
    const wchar_t* GetDataPath() override { return m_dataPath.c_str(); }
    const wchar_t* GetInstallPath() override { return m_installPath.c_str(); }
    // Read at each call.
    int GetProductId() override;

private:
    std::wstring m_installPath;
    std::wstring m_dataPath;
};

// The suite itself: its install folder, that folder's "data", and product id 0.
class KVelmProductConfig : public IProductConfig {
public:
    KVelmProductConfig();
    int GetConfigVersion() override { return 1; }
    const wchar_t* GetDataPath() override { return m_dataPath.c_str(); }
    const wchar_t* GetInstallPath() override { return m_installPath.c_str(); }
    int GetProductId() override { return 0; }

private:
    std::wstring m_installPath;
    std::wstring m_dataPath;
};

// Keeps what the library answers: the translated address and an extra text.
class KSdkFuncCallBack : public IDomainTransfer::IFuncCallBack {
public:
    void SetResult(const wchar_t* text) override { m_result = text ? text : L""; }
    void SetExtra(const wchar_t* text) override { m_extra = text ? text : L""; }

    [[nodiscard]] const std::wstring& result() const { return m_result; }
    [[nodiscard]] const std::wstring& extra() const { return m_extra; }

private:
    std::wstring m_result;
    std::wstring m_extra;
};
using KVelmFuncCallBack = KSdkFuncCallBack;

// `folder` joined with "data"; empty when the folder is empty.
[[nodiscard]] std::wstring DataPathOf(const std::wstring& folder);

}  // namespace rz

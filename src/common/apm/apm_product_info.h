// The product facts that the APM library is initialised with. The report service's key, secret
// and base address are settings: [apm] "app_key", "app_secret" and "base_url" of
// data\services.ini in the suite's folder, empty when not set.
#pragma once

#include "suite/oswen.h"

#include <string>

namespace rz {

class KAPMProductInfo : public apm::IAPMProductInfo {
public:
    const char* GetClientName() override { return "velm_client"; }
    const char* GetAppKey() override { return m_appKey.c_str(); }
    const char* GetAppSecret() override { return m_appSecret.c_str(); }
    const char* GetBaseUrl() override { return m_baseUrl.c_str(); }
    const char* GetReportPath() override { return "/plovent/report"; }
    const char* GetLogDir() override { return m_logDir.c_str(); }
    int GetFirstFigure() override { return 10000; }
    const char* GetIpcName() override { return "ipc_apm_velm"; }
    const char* GetMutexName() override { return "mutex_apm_velm_{560F9290-892E-44F1-85D8-8289C82912AD}"; }
    const char* GetCacheDir() override { return m_cacheDir.c_str(); }
    int GetSecondFigure() override { return 5000; }
    int64_t GetRegistryRoot() override;
    const char* GetRegistryKey() override { return "SOFTWARE\\Halvora\\Antivirus\\Apm"; }

    // Fills the texts from the suite's folder, the settings and the user's application data.
    void Fill();

private:
    std::string m_appKey;
    std::string m_appSecret;
    std::string m_baseUrl;
    std::string m_logDir;
    std::string m_cacheDir;
};

// The suite's folder, with a separator, followed by "log".
[[nodiscard]] std::wstring ApmLogDirOf(std::wstring suiteFolder);
// The APM cache folder in the user's application data, created when missing, in the thread's
// ANSI code page; empty when there is no application-data folder.
[[nodiscard]] std::string GetApmCacheDir();

}  // namespace rz

#include "common/apm/apm_client.h"

#include "common/lazy_library.h"
#include "common/module_path.h"
#include "common/product_paths.h"

namespace rz {

namespace {

using GetApmClassObjectFunction = long(__stdcall*)(const GUID* classId, const GUID* interfaceId, void** object);

}  // namespace

KAPMClient::KAPMClient() {
    FillProductInfo();
    if (LoadApmLibrary()) {
        m_state = kInitialised;
        m_ready = true;
        m_initialised = true;
    }
}

KAPMClient::~KAPMClient() {
    // The library itself stays loaded.
    if (m_factory) m_factory->Release();
    if (m_apm) m_apm->Release();
}

KAPMClient& KAPMClient::Instance() {
    static KAPMClient* const client = new KAPMClient;
    return *client;
}

bool KAPMClient::LoadApmLibrary() {
    std::wstring folder;
    // Only the suite's own copy: with no folder known the library counts as missing.
    if (!GetProductInstallPath(kProductSuite, folder) || folder.empty() || folder.size() >= MAX_PATH) return false;
    wchar_t path[MAX_PATH] = {};
    folder.copy(path, folder.size());
    if (!::PathAppendW(path, L"oswen.dll") || !FileExists(path)) return false;
    m_module = ::LoadLibraryW(path);
    if (!m_module) return false;
    const auto getClassObject = ProcAs<GetApmClassObjectFunction>(::GetProcAddress(m_module, "DllGetClassObject"));
    if (!getClassObject) return false;
    void* factory = nullptr;
    getClassObject(&apm::kApmClassId, &apm::kApmFactoryId, &factory);
    m_factory = static_cast<apm::IApmFactory*>(factory);
    if (!m_factory || !m_factory->CreateObject(apm::kApmObjectKind, &m_apm) || !m_apm) return false;
    return m_apm->Init(&m_info) != 0;
}

bool KAPMClient::Report(const char* eventName, const char* text, float value) {
    if (!m_ready || !m_apm) return true;
    return m_apm->Report(eventName ? eventName : "", value, text ? text : "") != 0;
}

}  // namespace rz

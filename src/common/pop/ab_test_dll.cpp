#include "common/pop/ab_test_dll.h"

#include "common/module_path.h"

bool AbTestDll::Load(const std::wstring& folder) {
    Unload();
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    path += felmarin::kLibrary;
    m_module.reset(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!m_module) return false;
    const auto getClassObject = reinterpret_cast<felmarin::DllGetClassObjectFn>(
        reinterpret_cast<void*>(::GetProcAddress(m_module.get(), felmarin::kExport)));
    void* object = nullptr;
    if (!getClassObject || FAILED(getClassObject(GUID_NULL, felmarin::IExperiment::kId, &object)) || !object) {
        m_module.reset();
        return false;
    }
    m_experiment = static_cast<felmarin::IExperiment*>(object);
    if (m_experiment->Start(0) == 0) {
        m_experiment->Release();
        m_experiment = nullptr;
        m_module.reset();
        return false;
    }
    return true;
}

void AbTestDll::Unload() {
    if (m_experiment) {
        m_experiment->Stop();
        m_experiment->Release();
        m_experiment = nullptr;
    }
    m_module.reset();
}

int GetExperiment(const wchar_t* experimentId, const std::wstring& folder) {
    AbTestDll library;
    if (!experimentId || !library.Load(folder)) return 0;
    return library.Experiment()->GetGroup(experimentId);
}

int GetExperiment(const wchar_t* experimentId) { return GetExperiment(experimentId, rz::GetModuleDir(nullptr)); }

#include "common/software_query/ovu_detector_wrap.h"

#include "common/module_path.h"

HRESULT KOvuDetectorWrap::Load() {
    m_path = rz::GetModuleDir(rz::GetCurrentModule()) + L"security\\Brelmond\\Tramvek.dll";
    if (!m_module.Load(m_path.c_str())) return E_POINTER;
    const auto getClassObject = reinterpret_cast<tramvek::GetClassObjectFunction>(
        reinterpret_cast<void*>(m_module.GetProc("QVDllGetClassObject")));
    if (!getClassObject) return E_POINTER;
    void* classObject = nullptr;
    HRESULT result = getClassObject(&tramvek::kClassId, &tramvek::kClassObjectId, &classObject);
    m_classObject = static_cast<tramvek::IClassObject*>(classObject);
    if (FAILED(result)) return result;
    if (!m_classObject) return E_POINTER;
    result = m_classObject->Init(0);
    if (FAILED(result)) return result;
    void* detector = nullptr;
    result = m_classObject->CreateInstance(&tramvek::kDetectorId, &detector);
    m_detector = SUCCEEDED(result) ? static_cast<tramvek::IDetector*>(detector) : nullptr;
    return result;
}

// The detector library of the scan component, loaded from below this module's folder, with its
// class object and the detector that the class object creates.
#pragma once

#include "common/module_holder.h"

#include "suite/tramvek.h"

#include <string>

class KOvuDetectorWrap {
public:
    KOvuDetectorWrap() = default;
    KOvuDetectorWrap(const KOvuDetectorWrap&) = delete;
    KOvuDetectorWrap& operator=(const KOvuDetectorWrap&) = delete;
    virtual ~KOvuDetectorWrap() = default;

    // Loads the library and creates the detector: the first failing result, E_POINTER when the
    // library or its export is missing, else S_OK.
    HRESULT Load();

    [[nodiscard]] tramvek::IDetector* detector() const { return m_detector; }
    [[nodiscard]] tramvek::IClassObject* classObject() const { return m_classObject; }

private:
    tramvek::IDetector* m_detector = nullptr;
    tramvek::IClassObject* m_classObject = nullptr;
    rz::KModuleHolder m_module;
    std::wstring m_path;
};

#include "common/class_object_loader.h"

namespace rz {

bool KClassObjectLoader::Load(const wchar_t* path, void* input) {
    Release();
    const bool loaded = [&] {
        if (!m_module.Load(path)) return false;
        const auto getClassObject = reinterpret_cast<suite::GetClassObjectFunction>(
            reinterpret_cast<void*>(m_module.GetProc("DllGetClassObject")));
        if (!getClassObject) return false;
        void* object = nullptr;
        getClassObject(&suite::kClassObjectId, &object);
        m_object = static_cast<suite::IClassObject*>(object);
        return m_object && m_object->Initialize(input) != 0;
    }();
    if (!loaded) Release();
    return loaded;
}

bool KClassObjectLoader::Release() {
    if (m_object) m_object->Release();
    m_object = nullptr;
    m_module.Free();
    return true;
}

}  // namespace rz

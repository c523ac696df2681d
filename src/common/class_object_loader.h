// An interface obtained from a library through its two-argument "DllGetClassObject". The library
// stays loaded after Release (KModuleHolder).
#pragma once

#include "common/module_holder.h"

#include "suite/class_object.h"

namespace rz {

class KClassObjectLoader {
public:
    KClassObjectLoader() = default;
    KClassObjectLoader(const KClassObjectLoader&) = delete;
    KClassObjectLoader& operator=(const KClassObjectLoader&) = delete;
    ~KClassObjectLoader() { m_module.Free(); }

    // Loads `path`, gets its class object and hands `input` to it (slot 2). True when the object
    // answered non-zero; on any failure nothing is held afterwards.
    bool Load(const wchar_t* path, void* input);
    // Releases the class object (slot 3) and forgets the library. Answers true.
    bool Release();

    // The class object; the caller casts it to the library's own interface.
    [[nodiscard]] suite::IClassObject* object() const { return m_object; }

private:
    suite::IClassObject* m_object = nullptr;
    KModuleHolder m_module;
};

}  // namespace rz

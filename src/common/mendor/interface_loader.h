// An interface from a library loaded for the loader's lifetime through its three-argument
// "DllGetClassObject", asked for with the interface's id as both class and interface id.
#pragma once

#include "common/handle.h"
#include "common/lazy_library.h"
#include "common/unknown_impl.h"
#include "suite/mendor.h"

namespace rz {

template <typename I>
class KInterfaceLoader {
public:
    KInterfaceLoader() = default;
    KInterfaceLoader(const KInterfaceLoader&) = delete;
    KInterfaceLoader& operator=(const KInterfaceLoader&) = delete;
    // The interface goes before the library that holds its code.
    ~KInterfaceLoader() {
        m_interface.reset();
        m_module.reset();
    }

    // 0 when `path` loaded, exports "DllGetClassObject" and gave an interface; else -1.
    int Load(const wchar_t* path) {
        m_interface.reset();
        m_module.reset(path ? ::LoadLibraryW(path) : nullptr);
        if (!m_module) return -1;
        const auto get =
            ProcAs<suite::mendor::GetClassObjectFunction>(::GetProcAddress(m_module.get(), "DllGetClassObject"));
        void* object = nullptr;
        if (!get || FAILED(get(&I::kId, &I::kId, &object)) || !object) return -1;
        m_interface = RefPtr<I>::Adopt(static_cast<I*>(object));
        return 0;
    }
    [[nodiscard]] I* get() const { return m_interface.get(); }

private:
    UniqueModule m_module;
    RefPtr<I> m_interface;
};

}  // namespace rz

#include "common/product_config/dll_holder.h"

#include "common/launch_helpers.h"
#include "common/lazy_library.h"
#include "common/module_path.h"
#include "common/settings_store.h"

namespace rz {

namespace {

constexpr wchar_t kLibraryName[] = L"mendor.dll";

}  // namespace

void KDllHolder::EnsureLoaded() {
    if (IsLoaded()) return;
    const std::lock_guard guard(m_lock);
    if (!IsLoaded()) Load();
}

void KDllHolder::Load() {
    const std::wstring path = FindLibrary(GetExeDirWithSeparator(), GetSuiteInstallDir());
    if (path.empty()) return;
    m_module.reset(::LoadLibraryW(path.c_str()));
    m_createInstance =
        m_module ? ProcAs<suite::mendor::CreateInstanceFunction>(::GetProcAddress(m_module.get(), "CreateInstance"))
                 : nullptr;
    m_loaded.store(m_createInstance != nullptr, std::memory_order_release);
}

HRESULT KDllHolder::CreateInstance(suite::mendor::IFixHttpRequest** request) {
    if (!request) return E_POINTER;
    EnsureLoaded();
    *request = nullptr;
    if (!IsLoaded()) return E_FAIL;
    void* object = nullptr;
    const HRESULT result = m_createInstance(&suite::mendor::IFixHttpRequest::kId, &object);
    *request = static_cast<suite::mendor::IFixHttpRequest*>(object);
    return result;
}

std::wstring KDllHolder::FindLibrary(const std::wstring& exeDir, const std::wstring& suiteDir) {
    for (const std::wstring* folder : {&exeDir, &suiteDir}) {
        if (folder->empty()) continue;
        std::wstring path = *folder + kLibraryName;
        if (FileExists(path)) return path;
    }
    return {};
}

}  // namespace rz

#include "common/starnolt/starnolt.h"

#include "common/launch_helpers.h"

intptr_t Starnolt::Init(const std::wstring& libraryPath, intptr_t parameter) {
    if (m_engine) return m_handle;
    const std::wstring path = libraryPath.empty() ? rz::GetExeDirWithSeparator() + L"starnolt.dll" : libraryPath;
    m_module.reset(::LoadLibraryW(path.c_str()));
    const auto getInterface = m_module ? reinterpret_cast<starnolt::GetInterfaceFunction>(
                                             reinterpret_cast<void*>(::GetProcAddress(m_module.get(), "GetInterface")))
                                       : nullptr;
    void* engine = nullptr;
    if (getInterface) getInterface(&starnolt::kEngineClassId, &engine);
    m_engine = static_cast<starnolt::IEngine*>(engine);
    if (!m_engine) {
        Uninit();
        return 0;
    }
    if (m_engine->IsSupported(starnolt::kInitialize)) m_handle = m_engine->Initialize(0, 1, parameter);
    return m_handle;
}

void Starnolt::Uninit() {
    if (m_engine && m_engine->IsSupported(starnolt::kUnInitialize)) m_engine->UnInitialize();
    // The interface and its rules live in the library, so they go with it.
    m_engine = nullptr;
    m_rules = nullptr;
    m_module.reset();
    m_handle = 0;
}

bool Starnolt::GetInterface(const wchar_t* name) const { return m_engine && name && m_engine->IsSupported(name); }

bool Starnolt::Load() {
    if (m_engine && m_engine->HasRules(starnolt::kFileRules)) m_rules = m_engine->GetRuleObject(0);
    return m_rules != nullptr;
}

bool Starnolt::IsRecommended(const wchar_t* name) const { return GetInterface(name) && m_rules; }

bool Starnolt::LoadFile(const std::wstring& path) { return m_engine && m_engine->LoadFile(path.c_str(), 0) != 0; }

bool Starnolt::IsRuleRecommended() const { return m_rules && m_rules->IsRecommended() != 0; }

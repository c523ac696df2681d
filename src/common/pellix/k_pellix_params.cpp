#include "common/pellix/k_pellix_params.h"

#include "common/pellix/k_pellix_library.h"

pellix::IParamBag* CreatePellixParamBag() {
    return static_cast<pellix::IParamBag*>(KPellixLibrary().Query(pellix::kParamBagId));
}

KPellixParams::KPellixParams() : m_bag(CreatePellixParamBag()), m_owned(true) {}

KPellixParams::KPellixParams(pellix::IParamBag* borrowed) : m_bag(borrowed), m_owned(false) {}

KPellixParams::~KPellixParams() {
    if (m_owned && m_bag) m_bag->Release();
}

int KPellixParams::GetInt(const wchar_t* name, int fallback) const {
    return m_bag ? m_bag->GetInt(name, fallback) : fallback;
}

std::wstring KPellixParams::GetString(const wchar_t* name, const wchar_t* fallback) const {
    const wchar_t* text = m_bag ? m_bag->GetString(name, fallback) : fallback;
    return text ? text : L"";
}

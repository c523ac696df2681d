#include "lmui/lm_dpi_scale.h"

#include <algorithm>
#include <cwchar>

namespace {
// The three interfaces of the skin-manager library, asked in this order; each answer seeds the next.
constexpr GUID kScaleFactoryId = {0x6c1b2a40, 0x2f0e, 0x4d57, {0x9a, 0x31, 0x5e, 0x0b, 0x7d, 0x11, 0x42, 0x60}};
constexpr GUID kScaleServiceId = {0x6c1b2a41, 0x2f0e, 0x4d57, {0x9a, 0x31, 0x5e, 0x0b, 0x7d, 0x11, 0x42, 0x60}};
constexpr GUID kScaleId = {0x6c1b2a42, 0x2f0e, 0x4d57, {0x9a, 0x31, 0x5e, 0x0b, 0x7d, 0x11, 0x42, 0x60}};
using GetClassObjectFn = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
}  // namespace

LmDpiScale& LmDpiScale::Instance() {
    // Never destroyed: releasing the interface and freeing the library from a static destructor
    // would run under the loader lock.
    static LmDpiScale* const instance = new LmDpiScale;
    return *instance;
}

void LmDpiScale::Load(const std::wstring& folder) {
    if (m_loaded.exchange(1)) return;
    if (folder.empty()) return;
    std::wstring path = folder;
    if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
    path += L"Welkery.dll";
    m_library = ::LoadLibraryW(path.c_str());
    if (!m_library) return;
    auto getClassObject =
        reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(::GetProcAddress(m_library, "DllGetClassObject")));
    if (!getClassObject) return;
    // Each call names the class and interface of its slot; only the last slot's interface is kept.
    void* slots[3] = {};
    const GUID* ids[3] = {&kScaleFactoryId, &kScaleServiceId, &kScaleId};
    for (int i = 0; i < 3; ++i)
        if (FAILED(getClassObject(*ids[i], *ids[i], &slots[i]))) slots[i] = nullptr;
    m_scale = static_cast<ILmSkinScale*>(slots[2]);
}

float LmDpiScale::GetScale() { return m_scale ? m_scale->GetScale() : 1.0f; }

bool LmDpiScale::IsScalingOn() { return m_scale != nullptr; }

int LmDpiScale::ScaleLength(int length) { return m_scale ? m_scale->ScaleLength(length) : length; }

const std::vector<double>& LmDpiScale::GetScaleList() {
    if (!m_scalesRead && m_scale) {
        m_scalesRead = true;
        wchar_t buffer[256] = {};
        const int written = m_scale->GetScaleList(buffer, 255);
        if (written > 0) m_scales = ParseScaleList(std::wstring(buffer, std::min(written, 255)));
    }
    return m_scales;
}

std::vector<double> LmDpiScale::ParseScaleList(const std::wstring& text) {
    std::vector<double> scales;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t bar = text.find(L'|', start);
        const std::wstring field = text.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start);
        if (!field.empty()) scales.push_back(std::wcstod(field.c_str(), nullptr));
        if (bar == std::wstring::npos) break;
        start = bar + 1;
    }
    return scales;
}

#include "lmui/lm_dpi_scale.h"

#include "common/product_paths.h"
#include "common/settings_store.h"

#include <algorithm>
#include <cwchar>

namespace {
constexpr int kSkinManagerHostProduct = 2;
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
    auto getClassObject = reinterpret_cast<suite::GetClassObjectFunction>(
        reinterpret_cast<void*>(::GetProcAddress(m_library, "DllGetClassObject")));
    if (!getClassObject) return;
    void* slots[3] = {};
    for (int i = 0; i < 3; ++i)
        if (getClassObject(&suite::kSkinScaleIds[i], &slots[i]) < 0) slots[i] = nullptr;
    m_scale = static_cast<suite::ISkinScale*>(slots[2]);
}

void LmDpiScale::EnsureLoaded() {
    if (m_loaded.load()) return;
    // The skin manager lives with the host's product when that is the desktop product, else with
    // the suite.
    const rz::HostProductInfo* host = rz::GetHostProductId();
    Load(host && host->id == kSkinManagerHostProduct ? host->folder : rz::GetSuiteInstallDir());
}

float LmDpiScale::GetScale() {
    EnsureLoaded();
    return m_scale ? m_scale->GetScale() : 1.0f;
}

bool LmDpiScale::IsScalingOn() {
    EnsureLoaded();
    return m_scale != nullptr;
}

int LmDpiScale::ScaleLength(int length) {
    EnsureLoaded();
    return m_scale ? m_scale->ScaleLength(length) : length;
}

const std::vector<double>& LmDpiScale::GetScaleList() {
    EnsureLoaded();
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

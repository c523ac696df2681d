#include "common/pop/pop_control_wrapper.h"

#include "common/launch_helpers.h"

#include <vector>

namespace {

constexpr int kMostLevelsUp = 100;

}  // namespace

std::optional<std::wstring> ResolveLibraryPath(const std::wstring& baseFolder, const std::wstring& name) {
    if (name.find(L':') != std::wstring::npos) return name;
    std::wstring joined = baseFolder + name;
    for (wchar_t& c : joined) {
        if (c == L'/') c = L'\\';
    }
    // A share's leading backslashes stay as they are.
    size_t lead = 0;
    while (lead < joined.size() && joined[lead] == L'\\') ++lead;
    std::vector<std::wstring> parts;
    int levelsUp = 0;
    size_t start = lead;
    while (start <= joined.size()) {
        size_t end = joined.find(L'\\', start);
        if (end == std::wstring::npos) end = joined.size();
        const std::wstring part = joined.substr(start, end - start);
        if (part == L"..") {
            // The drive stays: nothing climbs above it.
            if (++levelsUp > kMostLevelsUp || parts.size() <= 1) return std::nullopt;
            parts.pop_back();
        } else if (part != L"." && !part.empty()) {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::wstring path(lead, L'\\');
    for (size_t i = 0; i < parts.size(); ++i) path += (i ? L"\\" : L"") + parts[i];
    return path;
}

KDll<dunmarel::IPopControl>::KDll(const std::wstring& baseFolder, const std::wstring& name) {
    const std::optional<std::wstring> path = ResolveLibraryPath(baseFolder, name);
    if (!path) {
        m_error = kPopControlBadPath;
        return;
    }
    m_module.reset(::LoadLibraryW(path->c_str()));
    if (!m_module) {
        m_error = kPopControlNotLoaded;
        return;
    }
    const auto getClassObject = reinterpret_cast<dunmarel::GetClassObjectFunction>(
        reinterpret_cast<void*>(::GetProcAddress(m_module.get(), "QVDllGetClassObject")));
    if (!getClassObject) {
        m_error = kPopControlNoExport;
        m_module.reset();
        return;
    }
    void* object = nullptr;
    if (FAILED(getClassObject(&dunmarel::kClassId, &dunmarel::kPopControlId, &object)) || !object) {
        m_error = kPopControlNoInterface;
        m_module.reset();
        return;
    }
    m_interface = static_cast<dunmarel::IPopControl*>(object);
}

int KDll<dunmarel::IPopControl>::NotifyShow(int category, const wchar_t* popName) {
    if (!m_interface) return 1;
    if (!popName || !*popName) return 0;
    return m_interface->NotifyShow(category, popName);
}

int KDll<dunmarel::IPopControl>::NotifyClose(int reason, int category, const wchar_t* popName) {
    if (!m_interface) return 1;
    if (!popName || !*popName) return 0;
    return m_interface->NotifyClose(reason, category, popName);
}

int KDll<dunmarel::IPopControl>::NotifyMemTip(int category, const wchar_t* popName) {
    return m_interface ? m_interface->NotifyMemTip(category, popName ? popName : L"") : 1;
}

int KDll<dunmarel::IPopControl>::IsPopCanShow(int category, const wchar_t* popName, int& value) {
    return m_interface ? m_interface->IsPopCanShow(category, popName ? popName : L"", &value) : 1;
}

KDll<dunmarel::IPopControl>& KPopControlWrapper::Instance() {
    static KDll<dunmarel::IPopControl> instance(rz::GetExeDirWithSeparator(), L"Dunmarel.dll");
    return instance;
}

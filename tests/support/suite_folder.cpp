#include "support/suite_folder.h"

#include "common/text.h"
#include "common/win.h"

#include <cstdlib>
#include <vector>

namespace rz::test {

std::wstring SuiteFolder() {
    const char* unixPath = std::getenv("KGP_SUITE_DIR");
    if (!unixPath || !*unixPath) return {};
    // The prefix's drive Z: is the Unix root.
    std::wstring folder = L"Z:" + Utf8ToWide(unixPath);
    for (wchar_t& c : folder) {
        if (c == L'/') c = L'\\';
    }
    if (folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring TestProgramFolder() {
    std::vector<wchar_t> path(32768);
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring folder(path.data(), length);
    folder.erase(folder.find_last_of(L'\\') + 1);
    return folder;
}

}  // namespace rz::test

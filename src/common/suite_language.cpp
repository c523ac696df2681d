#include "common/suite_language.h"

#include "common/launch_helpers.h"
#include "common/tev_register_key.h"
#include "common/text.h"

namespace rz {

namespace {

constexpr size_t kLanguageCapacity = 12;

}  // namespace

std::wstring GetSuiteLanguage() {
    CTEVRegisterKey key;
    wchar_t language[kLanguageCapacity] = {};
    std::wstring result;
    if (key.Open(HKEY_LOCAL_MACHINE, kLanguageKey, true) && key.QueryString(L"Lang", language, kLanguageCapacity))
        result = LowerCase(language);
    return result.empty() ? kDefaultLanguage : result;
}

std::wstring GetTrovilFilePath(const std::wstring& exeDirWithSeparator, const std::wstring& language) {
    return Format(L"%sressrc\\%s\\trovil.svr", exeDirWithSeparator.c_str(), language.c_str());
}

int GetTrovilTryNo() {
    const std::wstring folder = GetExeDirWithSeparator();
    if (folder.empty()) return 0;
    const std::wstring path = GetTrovilFilePath(folder, GetSuiteLanguage());
    return int(::GetPrivateProfileIntW(L"Common", L"TryNo", 0, path.c_str()));
}

}  // namespace rz

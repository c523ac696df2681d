#include "common/settings_store.h"

#include "common/reg_key.h"
#include "common/system_info.h"

#include <cstdlib>
#include <iterator>

namespace rz {

bool ReadOperationValue(const wchar_t* name, std::wstring& text) {
    if (!name) return false;
    CTEVRegisterKey key;
    if (!key.Open(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, true)) return false;
    wchar_t buffer[kOperationValueMaxLength + 1] = {};
    const std::wstring valueName = std::wstring(kOperationValuePrefix) + name;
    if (!key.QueryString(valueName.c_str(), buffer, std::size(buffer))) return false;
    text = buffer;
    return true;
}

bool RegReadInt(const wchar_t* name, int& value) {
    std::wstring text;
    if (!ReadOperationValue(name, text)) return false;
    value = ::_wtoi(text.c_str());
    return true;
}

bool SetPushMessageResult(CTEVRegisterKey& key, const wchar_t* text) {
    return key.SetString(L"velm_pushMessage_result", text);
}

std::wstring GetSuiteInstallDir() {
    KRegKey key;
    std::wstring folder;
    if (!key.OpenExisting(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, KEY_READ) ||
        !key.QueryString(L"ProgramPath", folder)) {
        return {};
    }
    // An empty value means no folder; a bare separator would put data paths at the drive's root.
    if (folder.empty()) return {};
    AddPathSeparator(folder);
    return folder;
}

}  // namespace rz

#include "common/settings_store.h"

#include "common/reg_key.h"
#include "common/system_info.h"

#include <cstdlib>

namespace rz {

namespace {

// Nearly every setting is read from the suite's key: it is held open.
KHeldRegKey& SuiteKey() {
    static KHeldRegKey key(HKEY_LOCAL_MACHINE, kSuiteRegistryKey);
    return key;
}

}  // namespace

bool ReadOperationValue(const wchar_t* name, std::wstring& text) {
    if (!name) return false;
    const std::wstring valueName = std::wstring(kOperationValuePrefix) + name;
    std::wstring stored;
    if (!SuiteKey().Read([&](HKEY key) { return QueryRegText(key, valueName.c_str(), false, stored); })) return false;
    text = stored.substr(0, kOperationValueMaxLength);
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
    std::wstring folder;
    if (!SuiteKey().Read([&](HKEY key) { return QueryRegText(key, L"ProgramPath", true, folder); })) return {};
    // An empty value means no folder; a bare separator would put data paths at the drive's root.
    if (folder.empty()) return {};
    AddPathSeparator(folder);
    return folder;
}

}  // namespace rz

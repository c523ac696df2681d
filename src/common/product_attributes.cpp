#include "common/product_attributes.h"

#include "common/module_path.h"
#include "common/product_paths.h"
#include "common/reg_key.h"
#include "common/text.h"

#include <algorithm>
#include <cwctype>

namespace rz {

namespace {

constexpr size_t kIdLength = 32;

std::wstring ReadClassesRootId(const wchar_t* keyPath, const wchar_t* valueName) {
    KRegKey key;
    std::wstring value;
    if (!key.OpenExisting(HKEY_CLASSES_ROOT, keyPath, KEY_READ) || !key.QueryString(valueName, value)) return {};
    return value.size() == kIdLength ? value : std::wstring();
}

// The integer of a key of an ini file below the product folder as decimal text; empty when the
// file is missing.
std::wstring ReadProductIniInt(const wchar_t* relative, const wchar_t* section, const wchar_t* key, int fallback) {
    const std::wstring path = ProductFilePath(relative);
    if (path.empty() || !FileExists(path)) return {};
    const int value = int(::GetPrivateProfileIntW(section, key, fallback, path.c_str()));
    return Format(L"%d", value);
}

}  // namespace

std::wstring ReadUserUid() { return ReadClassesRootId(kUserUidKey, L"uid"); }

std::wstring ReadUserIdex() {
    std::wstring id = ReadClassesRootId(kUserIdexKey, L"idex");
    std::transform(id.begin(), id.end(), id.begin(), [](wchar_t c) { return wchar_t(std::towupper(c)); });
    return id;
}

std::wstring ReadSetupValue(const wchar_t* valueName) {
    KRegKey key;
    std::wstring value;
    if (!valueName || !key.OpenExisting(HKEY_LOCAL_MACHINE, kSetupKey, KEY_READ) || !key.QueryString(valueName, value))
        return {};
    if (value.size() > MAX_PATH) value.resize(MAX_PATH);
    return value;
}

std::wstring GetProductFolder() {
    const HostProductInfo* host = GetHostProductId();
    std::wstring folder;
    if (!host || !GetProductInstallPath(host->id, folder)) return {};
    return folder;
}

std::wstring ProductFilePath(const wchar_t* relative) {
    const std::wstring folder = GetProductFolder();
    if (folder.empty() || !relative || folder.size() >= MAX_PATH) return {};
    wchar_t path[MAX_PATH] = {};
    folder.copy(path, MAX_PATH - 1);
    if (!::PathAppendW(path, relative)) return {};
    return path;
}

std::wstring ReadTrovilTryNo() { return ReadProductIniInt(L"ressrc\\chs\\trovil.svr", L"common", L"TryNo", 0); }

std::wstring ReadWeatherCacheCity() {
    return ReadProductIniInt(L"ressrc\\chs\\weathercache.ini", L"curweather", L"curcitynum", -1);
}

}  // namespace rz

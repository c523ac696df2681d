#include "glidepad/k_user_tag_file.h"

#include "common/module_path.h"
#include "common/settings_store.h"

#include <ctime>
#include <cwchar>

std::wstring KUserTagFile::DefaultFolder() { return rz::GetSuiteInstallDir(); }

KUserTagFile::KUserTagFile(std::wstring suiteFolder) {
    // Without the suite's folder there is no map and no tag file to read.
    if (suiteFolder.empty()) return;
    m_map.LoadFile((suiteFolder + L"data\\userTagMap.dat").c_str(), rz::ini::kIniUtf8);
    m_tagFile = suiteFolder + L"vesko\\vt_ut.dat";
}

bool KUserTagFile::ReadTagId(int& id) {
    const wchar_t* text = m_map.GetString(L"0", L"50", L"0");
    id = text ? _wtoi(text) : 0;
    return id != 0;
}

void KUserTagFile::Reload(int64_t now) {
    if (m_tagFile.empty()) return;
    int64_t written = 0;
    WIN32_FIND_DATAW found{};
    const HANDLE find = ::FindFirstFileW(m_tagFile.c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        ::FindClose(find);
        written = (int64_t(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
        if (written == m_tagFileTime) return;
    }
    KIniWrapEx file;
    if (!file.LoadFile(m_tagFile.c_str(), rz::ini::kIniAnsi)) return;
    m_tags.clear();
    rz::ini::KeyMap keys;
    file.GetSection(L"tags", keys);
    for (const auto& [key, value] : keys) {
        if (key.empty() || value.empty()) continue;
        const int tag = _wtoi(key.c_str());
        const int64_t expiry = _wtoi(value.c_str());
        if (tag == 0 || (expiry != 0 && now > expiry)) continue;
        m_tags[tag] = expiry;
    }
    m_tagFileTime = written;
}

bool KUserTagFile::IsTagActive(int64_t now) {
    int id = 0;
    if (!ReadTagId(id)) return false;
    Reload(now);
    const auto found = m_tags.find(id);
    if (found == m_tags.end()) return false;
    return found->second == 0 || found->second > now;
}

// The tag file holds 32-bit times.
bool KUserTagFile::IsTagActive() { return IsTagActive(int64_t(uint32_t(::_time64(nullptr)))); }

int ComputeConfirmDlgAndMenuAb(const std::wstring& hostFolder, KUserTagFile& tags) {
    const std::wstring cloud = hostFolder + L"cloudctrl.config";
    if (const int v = int(::GetPrivateProfileIntW(L"KSmallGlidePad", L"confirm_dlg_and_menu_ab", 0, cloud.c_str())))
        return v;
    const std::wstring settings = hostFolder + L"data\\glidepadsetting.ini";
    if (const int v = int(::GetPrivateProfileIntW(L"common", L"confirm_dlg_and_menu_ab", 0, settings.c_str())))
        return v;
    if (!tags.IsTagActive()) return 1;
    ::WritePrivateProfileStringW(L"common", L"confirm_dlg_and_menu_ab", L"2", settings.c_str());
    return 2;
}

int GetConfirmDlgAndMenuAb() {
    static const int mode = [] {
        KUserTagFile tags;
        return ComputeConfirmDlgAndMenuAb(rz::GetModuleDir(nullptr), tags);
    }();
    return mode;
}

#include "skin_fixture.h"

#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "support/package_writer.h"

#include <algorithm>

namespace skin_test {

SkinFolder::SkinFolder() { rz::CreateDirectoryTree(skinDir()); }

bool SkinFolder::AddPackage(const std::wstring& name, const std::string& config) const {
    return rz::test::WritePackage(
        PackagePath(name), {{L"config", config}, {L"script.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"}});
}

bool SkinFolder::WriteConfig(const std::vector<Listed>& skins, const std::vector<std::wstring>& festival) const {
    KIniFile ini;
    for (size_t i = 0; i < skins.size(); ++i) {
        ini.SetString(L"skin", L"name" + std::to_wstring(i), skins[i].name);
        ini.SetString(L"skintiptext", skins[i].name, skins[i].text);
        if (skins[i].begt) ini.SetInt(skins[i].name, L"begt", skins[i].begt);
        if (skins[i].endt) ini.SetInt(skins[i].name, L"endt", skins[i].endt);
    }
    for (size_t i = 0; i < festival.size(); ++i) {
        ini.SetString(L"festivalSkin", L"name" + std::to_wstring(i), festival[i]);
        ini.SetInt(festival[i], L"begt", 1);
        ini.SetInt(festival[i], L"endt", 0x7FFFFFFF);
    }
    return ini.SaveFile((skinDir() + L"config.ini").c_str(), rz::ini::kIniUtf16);
}

std::wstring SkinFolder::UserIniValue(const wchar_t* section, const wchar_t* key) const {
    KIniFile ini;
    ini.LoadFile((skinDir() + L"user.ini").c_str(), rz::ini::kIniAnsi);
    return ini.GetString(section, key);
}

std::vector<std::wstring> RecordingObserver::events() {
    std::lock_guard lock(m_lock);
    return m_events;
}

int RecordingObserver::Count(const std::wstring& event) {
    std::lock_guard lock(m_lock);
    return int(std::count(m_events.begin(), m_events.end(), event));
}

void RecordingObserver::Record(const wchar_t* what, const wchar_t* name) {
    std::lock_guard lock(m_lock);
    m_events.push_back(std::wstring(what) + (name ? name : L"(null)"));
}

}  // namespace skin_test

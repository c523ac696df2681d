/*
 * Keeps a city list, a located city and a current city in memory behind one mutex and writes the
 * whole file again when they change. Load fills the members, the public methods lock and work on
 * them, and SaveLocked turns them back into ini sections. Navigate maps a command name from a
 * bundle to these methods. Load belongs before the first change, since a save writes only what the
 * members hold.
 */
#include "weather/weather_config.h"

#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/text.h"
#include "common/win.h"
#include "weather/weather_limits.h"

#include <algorithm>

namespace {

std::wstring BundleText(rz::IBundle* bundle, const wchar_t* key) {
    const wchar_t* text = bundle->GetString(key, L"");
    // The null test is needed because building a std::wstring from a null pointer is undefined.
    return text ? text : L"";
}

std::wstring Section(const wchar_t* pattern, int index) { return rz::Format(pattern, index); }

}  // namespace

KWeatherConfig::KWeatherConfig(std::wstring folder) : m_folder(std::move(folder)) {}

std::wstring KWeatherConfig::DefaultFolder() { return rz::GetModuleDir(rz::GetCurrentModule()) + L"ressrc\\chs\\"; }

std::vector<std::wstring> KWeatherConfig::GetUserCityList() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_cities;
}

std::wstring KWeatherConfig::GetLocateCity() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_locateCity;
}

std::wstring KWeatherConfig::GetCurrentCity() {
    std::lock_guard<std::mutex> hold(m_lock);
    // Reads m_locateCity directly: GetLocateCity would lock m_lock again on the same thread, which
    // std::mutex does not allow.
    return m_currentCity.empty() ? m_locateCity : m_currentCity;
}

int KWeatherConfig::AddCity(const std::wstring& city) {
    std::lock_guard<std::mutex> hold(m_lock);
    const auto same = [&](const std::wstring& entry) { return rz::EqualsNoCase(entry, city); };
    // A city already in the list keeps its place, and nothing is saved.
    if (std::any_of(m_cities.begin(), m_cities.end(), same)) return 0;
    // With A to E stored, adding F leaves B to F. A migrated list of eight grows to nine here and
    // goes back to eight.
    m_cities.push_back(city);
    // Only one goes: a list migrated with more cities stays as long as it was.
    if (m_cities.size() > kMaxAddedCities) m_cities.erase(m_cities.begin());
    SaveLocked();
    return 0;
}

// Only the list changes: a removed city that is also the current or the located one remains so.
int KWeatherConfig::RemoveCity(const std::wstring& city) {
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = std::find_if(m_cities.begin(), m_cities.end(),
                                    [&](const std::wstring& entry) { return rz::EqualsNoCase(entry, city); });
    if (found == m_cities.end()) return -1;
    m_cities.erase(found);
    SaveLocked();
    return 0;
}

void KWeatherConfig::SetLocateCity(const std::wstring& city) {
    if (city.empty()) return;
    std::lock_guard<std::mutex> hold(m_lock);
    m_locateCity = city;
    if (m_cities.empty()) m_cities.push_back(city);
    SaveLocked();
}

// The city need not be in the list. An empty one makes GetCurrentCity fall back to the located
// city.
void KWeatherConfig::SetCurrentCity(const std::wstring& city) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_currentCity = city;
    SaveLocked();
}

int KWeatherConfig::MigrateOldUserCity() {
    KIniFile old;
    const std::wstring oldPath = OldUserCityPath();
    if (!old.LoadFile(oldPath.c_str(), rz::ini::kIniUtf16)) return -1;
    std::lock_guard<std::mutex> hold(m_lock);
    m_locateCity = old.GetString(L"common", L"locatecity");
    std::vector<std::wstring> kept;
    std::wstring current;
    const int count = CapWeatherCount(old.GetInt(L"common", L"count", 0));
    for (int i = 0; i < count; ++i) {
        const std::wstring section = Section(L"city%d", i);
        const std::wstring name = old.GetString(section, L"name");
        if (name.empty()) continue;
        // When several entries are flagged, the last one wins. Entries A (flagged), B and A give
        // the list A, B with A as current.
        if (old.GetInt(section, L"current", 0) != 0) current = name;
        if (std::find(kept.begin(), kept.end(), name) == kept.end()) kept.push_back(name);
    }
    m_cities.insert(m_cities.end(), kept.begin(), kept.end());
    if (!current.empty()) m_currentCity = current;
    // The older file goes only once its cities are safely in the new one.
    if (SaveLocked()) DeleteFileW(oldPath.c_str());
    // Also returned when the save failed; the older file is then still there for another try.
    return 0;
}

void KWeatherConfig::Load() {
    KIniFile ini;
    // The result is not checked: with nothing loaded, the default counts of 0 below leave both
    // lists empty.
    ini.LoadFile(UserCityPath().c_str(), rz::ini::kIniUtf16);
    std::lock_guard<std::mutex> hold(m_lock);
    m_locateCity = ini.GetString(L"common", L"locatecity");
    m_currentCity = ini.GetString(L"common", L"currentcity");
    m_cities.clear();
    const int count = CapWeatherCount(ini.GetInt(L"common", L"count", 0));
    for (int i = 0; i < count; ++i) {
        const std::wstring name = ini.GetString(Section(L"city%d", i), L"name");
        // Leaving out nameless entries closes the gaps: if city1 of three has no name, the next
        // save writes the other two as city0 and city1.
        if (!name.empty()) m_cities.push_back(name);
    }
    m_curSel = ini.GetInt(L"carecitys", L"cursel", 0);
    // The care items and m_curSel are used only here and in SaveLocked; they are carried along so
    // that rewriting the file does not lose them.
    m_careItems.clear();
    const int careCount = CapWeatherCount(ini.GetInt(L"carecitys", L"count", 0));
    for (int i = 0; i < careCount; ++i) {
        const std::wstring section = Section(L"careitem%d", i);
        m_careItems.emplace_back(ini.GetString(section, L"name"), ini.GetString(section, L"city"));
    }
}

bool KWeatherConfig::Save() {
    std::lock_guard<std::mutex> hold(m_lock);
    return SaveLocked();
}

// The caller must hold m_lock. Methods that already hold it call this and not Save, which would
// lock a second time.
bool KWeatherConfig::SaveLocked() {
    KIniFile ini;
    ini.SetInt(L"common", L"count", static_cast<int>(m_cities.size()));
    ini.SetString(L"common", L"locatecity", m_locateCity);
    ini.SetString(L"common", L"currentcity", m_currentCity);
    for (size_t i = 0; i < m_cities.size(); ++i)
        ini.SetString(Section(L"city%d", static_cast<int>(i)), L"name", m_cities[i]);
    ini.SetInt(L"carecitys", L"count", static_cast<int>(m_careItems.size()));
    ini.SetInt(L"carecitys", L"cursel", m_curSel);
    for (size_t i = 0; i < m_careItems.size(); ++i) {
        const std::wstring section = Section(L"careitem%d", static_cast<int>(i));
        ini.SetString(section, L"name", m_careItems[i].first);
        ini.SetString(section, L"city", m_careItems[i].second);
    }
    return ini.SaveFile(UserCityPath().c_str(), rz::ini::kIniUtf16);
}

// The result tells only whether both bundles were given; an unknown command or a city that was not
// found gives 0 too. No lock is taken here because the called methods take it themselves.
int KWeatherConfig::Navigate(rz::IBundle* in, rz::IBundle* out) {
    if (!in || !out) return -1;
    const std::wstring func = BundleText(in, L"#func#");
    if (func == L"AddCity") {
        AddCity(BundleText(in, L"szCity"));
    } else if (func == L"RemoveCity") {
        RemoveCity(BundleText(in, L"szCity"));
    } else if (func == L"GetUserAddCityList") {
        // Works on a copy, so m_lock is not held during the bundle calls. Two cities give count 2
        // and the keys "0" and "1".
        const std::vector<std::wstring> cities = GetUserCityList();
        out->PutInt(L"count", static_cast<int32_t>(cities.size()));
        for (size_t i = 0; i < cities.size(); ++i) {
            out->PutString(rz::Format(L"%d", static_cast<int>(i)).c_str(), cities[i].c_str());
        }
    } else if (func == L"GetCurrentCity") {
        out->PutString(L"City", GetCurrentCity().c_str());
    } else if (func == L"SetCurrentCity") {
        SetCurrentCity(BundleText(in, L"City"));
    } else if (func == L"GetLocateCity") {
        out->PutString(L"City", GetLocateCity().c_str());
    } else if (func == L"SetLocateCity") {
        SetLocateCity(BundleText(in, L"City"));
    }
    return 0;
}

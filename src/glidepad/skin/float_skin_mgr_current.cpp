// The current skin: finding it from the history, choosing another, and announcing the change.
#include "glidepad/skin/float_skin_mgr.h"

#include "common/ini/ini_file.h"

void KFloatSkinMgr::FindCurrentSkin(AutoSkinItem& entry) {
    std::lock_guard lock(m_observerLock);
    const std::wstring name = m_history.First();
    if (name == m_defaultEntry.name) {
        entry = m_defaultEntry;
        return;
    }
    if (name == m_minimalEntry.name) {
        entry = m_minimalEntry;
        return;
    }
    // The first listed entry of that name decides; a deleted package means the default.
    const AutoSkinItem* match = nullptr;
    for (const auto* list : {&m_skinList, &m_festivalList}) {
        for (const auto& item : *list)
            if (item.name == name) {
                match = &item;
                break;
            }
        if (match) break;
    }
    if (match && PackageExists(match->name)) {
        entry = *match;
        return;
    }
    entry = m_defaultEntry;
    m_history.Add(m_defaultEntry.name);
}

void KFloatSkinMgr::GetCurrentSkin(FloatSkinInfo& info) {
    std::lock_guard lock(m_observerLock);
    AutoSkinItem entry;
    FindCurrentSkin(entry);
    info.name = entry.text;
    info.id = entry.name;
    info.single = 1;
    m_currentSkin = info;
}

bool KFloatSkinMgr::OpenCurrentSkin() {
    std::lock_guard lock(m_observerLock);
    AutoSkinItem entry;
    FindCurrentSkin(entry);
    m_currentSkin.name = entry.text;
    m_currentSkin.id = entry.name;
    m_currentSkin.single = 1;
    return SUCCEEDED(m_package.Open(PackagePath(entry.name).c_str()));
}

void KFloatSkinMgr::NotifySkinChanged(const std::wstring& name) {
    ForEachObserver([&](IFloatSkin* observer) { observer->OnSkinChanged(name.c_str(), 1); });
}

void KFloatSkinMgr::SetCurrentSkin(const std::wstring& name) {
    std::lock_guard lock(m_observerLock);
    const std::wstring shown = ResolveSkinName(name);
    m_history.Add(shown);
    if (shown != m_defaultEntry.name && shown != m_minimalEntry.name && !IsSkinPresent(shown)) {
        // The observers hear of this skin once its package has arrived.
        if (IsSafeSkinName(shown)) m_downloader.Request(shown, this);
        return;
    }
    AutoSkinItem entry;
    FindCurrentSkin(entry);
    OpenCurrentSkin();
    NotifySkinChanged(entry.name);
    // A skin without its package resolved to the default above; fetch it for a later start.
    if (!IsNeverDownloaded(name) && IsSafeSkinName(name) && !PackageExists(name)) m_downloader.Request(name, this);
}

void KFloatSkinMgr::BacktrackSkin() {
    std::lock_guard lock(m_observerLock);
    KIniFile user;
    user.LoadFile(m_userIniPath.c_str(), rz::ini::kIniAnsi);
    std::wstring last = user.GetString(L"common", L"lastSkinId");
    if (!IsKnownSkinName(last)) last = m_defaultEntry.name;
    m_history.Add(last);
}

std::vector<FloatSkinInfo> KFloatSkinMgr::ToSkinInfos(const std::vector<AutoSkinItem>& entries) {
    std::vector<FloatSkinInfo> infos;
    for (const auto& entry : entries) infos.push_back({entry.text, entry.name, 0, entry.text});
    return infos;
}

std::vector<FloatSkinInfo> KFloatSkinMgr::GetSkinList() {
    std::vector<AutoSkinItem> entries;
    {
        std::lock_guard lock(m_observerLock);
        entries.push_back(m_defaultEntry);
        entries.insert(entries.end(), m_skinList.begin(), m_skinList.end());
    }
    return ToSkinInfos(entries);
}

std::vector<FloatSkinInfo> KFloatSkinMgr::GetDaySkinList() {
    std::vector<AutoSkinItem> entries;
    {
        std::lock_guard lock(m_observerLock);
        entries = m_festivalList;
    }
    return ToSkinInfos(entries);
}

bool KFloatSkinMgr::GetSkinData(const wchar_t* streamPath, ISkinDataSink* sink) {
    if (!sink || !streamPath) return false;
    std::string bytes;
    if (FAILED(m_package.ReadStream(streamPath, bytes)) || bytes.empty()) return false;
    sink->Write(bytes.data(), static_cast<unsigned long>(bytes.size()));
    return true;
}

std::wstring KFloatSkinMgr::GetSkinConfig(const wchar_t* section, const wchar_t* key) {
    return m_package.GetConfigString(section ? section : L"", key ? key : L"");
}

bool KFloatSkinMgr::GetDataFromSkin(const std::wstring& name, const wchar_t* streamPath, std::string& bytes) {
    if (!streamPath) return false;
    KSkinPackage package;
    if (FAILED(package.Open(PackagePath(name).c_str()))) return false;
    return SUCCEEDED(package.ReadStream(streamPath, bytes));
}

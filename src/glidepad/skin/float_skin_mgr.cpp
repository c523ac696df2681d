/*
 * Loads the skin configuration, settles which skin is worn at start-up and answers questions about
 * skins by name. The history in user.ini supplies the current skin, the automatic chooser is
 * evaluated against it, and config.ini then fills the ordinary and festival lists, leaving out
 * skins that cannot be used. Only after that can the automatic skin be applied or the user's own
 * one restored. The lists, season names and history are shared under the observer lock, and a
 * skin's logic id decides whether it is shown or replaced by the default.
 */
#include "glidepad/skin/float_skin_mgr.h"

#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/text.h"

#include <ctime>
#include <cwchar>

namespace {

constexpr wchar_t kDefaultSkin[] = L"default";
constexpr wchar_t kMinimalSkin[] = L"snet";
constexpr wchar_t kMinimalLogicId[] = L"snet_logic";
constexpr wchar_t kSpringSkin[] = L"qemspring";

}  // namespace

KFloatSkinMgr& KFloatSkinMgr::Instance() {
    static KFloatSkinMgr manager(rz::GetModuleDir(rz::GetCurrentModule()), &KAutoSkinChanger::Instance());
    return manager;
}

KFloatSkinMgr::KFloatSkinMgr(std::wstring moduleDir, KAutoSkinChanger* autoChanger)
    : m_moduleDir(std::move(moduleDir)),
      m_ownAutoChanger(autoChanger ? nullptr : std::make_unique<KAutoSkinChanger>(AutoSkinCatalogOf(*this))),
      m_autoChanger(autoChanger ? *autoChanger : *m_ownAutoChanger),
      m_now([] { return int64_t(_time64(nullptr)); }),
      m_downloader(m_moduleDir) {}

// The downloads call back into this object, so they must end while its members still exist.
KFloatSkinMgr::~KFloatSkinMgr() { m_downloader.Stop(); }

int KFloatSkinMgr::Start() {
    LoadConfig();
    FloatSkinInfo current;
    GetCurrentSkin(current);
    // Needs the loaded configuration, because the minimal skin's logic id comes from its built-in
    // entry. A skin with an unsupported logic id is replaced before its package is opened for use.
    if (ResolveSkinName(current.id) != current.id) SetCurrentSkin(kDefaultSkin);
    OpenCurrentSkin();
    m_stopEvent.Create(nullptr, true);
    return 1;
}

void KFloatSkinMgr::Stop() {
    m_stopEvent.Set();
    m_downloader.Stop();
}

void KFloatSkinMgr::LoadConfig() {
    // Held for the whole load. IsSeasonSkin locks it again on the same thread further down, so the
    // mutex has to be recursive.
    std::lock_guard lock(m_observerLock);
    m_skinFolder = m_moduleDir + L"data\\floatskin\\";
    m_userIniPath = m_skinFolder + L"user.ini";
    m_history.Load(m_userIniPath);
    m_configPath = m_skinFolder + L"config.ini";
    const std::wstring first = m_history.First();
    // The history must be loaded by now to name the current skin, and ReadSkinLists depends on the
    // availability and window flags that this call sets.
    m_autoChanger.Init(m_configPath.c_str(), m_skinFolder.c_str(), first.empty() ? nullptr : first.c_str(), m_now());
    AddBuiltinSkins();
    ReadSkinLists();
    FixSpringSkin();
}

void KFloatSkinMgr::AddBuiltinSkins() {
    m_defaultEntry = AutoSkinItem{};
    m_defaultEntry.name = kDefaultSkin;
    m_defaultEntry.builtin = 1;
    m_defaultEntry.text = L"酷炫黑";
    m_minimalEntry = AutoSkinItem{};
    m_minimalEntry.name = kMinimalSkin;
    m_minimalEntry.builtin = 1;
    // Stored here because GetSkinLogicId answers for this skin from the entry, without opening a
    // package.
    m_minimalEntry.logicId = kMinimalLogicId;
}

void KFloatSkinMgr::ReadSkinLists() {
    const bool autoAvailable = m_autoChanger.available != 0;
    const bool autoApplied = m_autoChanger.appliedThisRun != 0;
    const std::wstring autoSkin = m_autoChanger.GetAutoChangeSkin();
    m_autoSkin = AutoSkinView{autoSkin, m_autoChanger.outOfWindow, m_autoChanger.beforeBegin};
    const std::wstring current = m_history.First();
    // Cleared before the file is read, so a config.ini that cannot be loaded leaves just the
    // built-in entries instead of stale ones.
    m_skinList.clear();
    m_festivalList.clear();
    KIniFile config;
    if (!config.LoadFile(m_configPath.c_str(), rz::ini::kIniUtf16)) return;

    // The automatic skins keep the user's own choice here while a festival skin is shown; a
    // first start with no choice yet keeps the default.
    KIniFile user;
    user.LoadFile(m_userIniPath.c_str(), rz::ini::kIniAnsi);
    if (!*user.GetString(L"common", L"lastSkinId")) {
        user.SetString(L"common", L"lastSkinId", current.empty() ? std::wstring(kDefaultSkin) : current);
        rz::CreateDirectoryTree(m_skinFolder);
        // Saved before the history is changed below: this copy of the file was read earlier and
        // would otherwise overwrite the newer history.
        user.SaveFile(m_userIniPath.c_str(), rz::ini::kIniAnsi);
    }
    ReadSkinList(config, L"skin", m_skinList);
    ReadSkinList(config, L"festivalSkin", m_festivalList);

    // Comes after both lists are read, since reading them collects the season names. A season skin
    // is not put on here, nor is one already applied in this run or already current.
    if (autoAvailable && !autoApplied && !IsSeasonSkin(autoSkin) && autoSkin != current) {
        m_history.Add(autoSkin);
        m_autoChanger.OnSkinChanged(autoSkin.c_str(), 1);
    }
    // Asked last, so that the answer takes account of an automatic skin applied just above.
    if (m_autoChanger.ShouldBacktrack()) BacktrackSkin();
}

void KFloatSkinMgr::ReadSkinList(const KIniFile& config, const wchar_t* section, std::vector<AutoSkinItem>& list) {
    const int64_t now = m_now();
    for (int i = 0;; ++i) {
        const std::wstring name = config.GetString(section, rz::Format(L"name%d", i));
        // The numbering must have no gaps: with name0, name1 and name3, the scan ends at the
        // missing name2. A skin rejected below does not end it.
        if (name.empty()) break;
        KSkinPackage package;
        if (FAILED(package.Open(PackagePath(name).c_str()))) continue;
        if (!IsListedForAutoSkin(name, package.GetConfigString(L"skin", L"keepskin"), m_autoSkin)) continue;
        // Recorded ahead of the window and logic checks, so a season skin that is dropped from the
        // list for either reason is still known as one.
        if (package.GetConfigString(L"skin", L"season") == L"1") m_seasonSkins.insert(name);
        // The window is in seconds since 1970, which outgrows 32 bits in 2038.
        const SkinWindow window = ClassifySkinWindow(now, ::_wtoi64(config.GetString(name, L"begt", L"0")),
                                                     ::_wtoi64(config.GetString(name, L"endt", L"0")));
        AutoSkinItem entry;
        entry.name = name;
        entry.text = config.GetString(L"skintiptext", name);
        entry.outOfWindow = window.outOfWindow;
        entry.beforeBegin = window.beforeBegin;
        // A skin whose window has not begun is left out, while one whose window has closed stays
        // listed with its mark.
        if (entry.beforeBegin) continue;
        const std::wstring logicId = package.GetConfigString(L"common", L"logicid");
        // A package without a logic id is accepted; only an id that is present and unknown
        // excludes it.
        if (!logicId.empty() && !IsKnownLogicId(logicId)) continue;
        const std::wstring popTimeout = package.GetConfigString(L"newtip", L"poptimeout");
        // Text that is not a number becomes 0, which AutoSkinPopTimeout treats as not given,
        // falling back to 180 seconds for a season skin and 90 for others.
        if (!popTimeout.empty()) entry.popTimeout = int(std::wcstol(popTimeout.c_str(), nullptr, 10));
        list.push_back(std::move(entry));
    }
}

// Moves a user of this skin to the default once. The mark is written even when nothing had to
// change, so somebody who picks the skin later keeps it on the next start.
void KFloatSkinMgr::FixSpringSkin() {
    KIniFile user;
    user.LoadFile(m_userIniPath.c_str(), rz::ini::kIniAnsi);
    if (m_history.First() == kSpringSkin && user.GetInt(L"refix", kSpringSkin, 0) <= 0) {
        m_history.Add(kDefaultSkin);
        // The history was written over the file just read.
        user.LoadFile(m_userIniPath.c_str(), rz::ini::kIniAnsi);
    }
    user.SetString(L"refix", kSpringSkin, L"1");
    rz::CreateDirectoryTree(m_skinFolder);
    user.SaveFile(m_userIniPath.c_str(), rz::ini::kIniAnsi);
}

std::wstring KFloatSkinMgr::PackagePath(const std::wstring& name) const { return GetSkinFilePath(m_moduleDir, name); }

bool KFloatSkinMgr::PackageExists(const std::wstring& name) const {
    const std::wstring path = PackagePath(name);
    return !path.empty() && rz::FileExists(path);
}

std::wstring KFloatSkinMgr::GetSkinLogicId(const std::wstring& name) {
    if (name == m_minimalEntry.name) return m_minimalEntry.logicId;
    KSkinPackage package;
    // The text is not empty, so ResolveSkinName tests it against the known ids instead of
    // accepting the skin as one without a logic id.
    if (FAILED(package.Open(PackagePath(name).c_str()))) return L"unkownId";
    return package.GetConfigString(L"common", L"logicid");
}

// Tests the lists only, with exact case, and does not look for the package on disk as
// IsSkinPresent does.
bool KFloatSkinMgr::IsKnownSkinName(const std::wstring& name) {
    std::lock_guard lock(m_observerLock);
    if (name == m_defaultEntry.name || name == m_minimalEntry.name) return true;
    for (const auto* list : {&m_skinList, &m_festivalList})
        for (const auto& entry : *list)
            if (entry.name == name) return true;
    return false;
}

std::wstring KFloatSkinMgr::ResolveSkinName(const std::wstring& name) {
    const std::wstring logicId = GetSkinLogicId(name);
    // An empty logic id keeps the name, as does a known one; any other id yields "default".
    return !logicId.empty() && !IsKnownLogicId(logicId) ? std::wstring(kDefaultSkin) : name;
}

bool KFloatSkinMgr::IsSeasonSkin(const std::wstring& name) {
    std::lock_guard lock(m_observerLock);
    return m_seasonSkins.count(name) != 0;
}

// Copies the entry out so that the caller can use it after the lock is released. The ordinary list
// wins when both hold the name, the built-in entries are not searched, and `entry` is left
// unchanged when nothing matches.
bool KFloatSkinMgr::FindSkinEntry(const std::wstring& name, AutoSkinItem& entry) {
    std::lock_guard lock(m_observerLock);
    for (const auto* list : {&m_skinList, &m_festivalList})
        for (const auto& item : *list)
            if (item.name == name) {
                entry = item;
                return true;
            }
    return false;
}

std::wstring KFloatSkinMgr::GetPreviousSkin() {
    std::lock_guard lock(m_observerLock);
    return m_history.GetPreviousSkin();
}

bool KFloatSkinMgr::IsSkinPresent(const std::wstring& name) {
    // The built-in skins count as present without a package file.
    if (rz::EqualsNoCase(name, kDefaultSkin) || rz::EqualsNoCase(name, kMinimalSkin)) return true;
    std::lock_guard lock(m_observerLock);
    for (const auto* list : {&m_skinList, &m_festivalList})
        for (const auto& entry : *list)
            if (rz::EqualsNoCase(entry.name, name)) return PackageExists(entry.name);
    return false;
}

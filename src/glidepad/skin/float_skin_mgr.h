// The process-wide skin manager: which skins exist (two built-in entries and the skins that the
// skin folder's config.ini lists and whose packages are present), which one is current (the
// first name of the user's history), the current skin's open package, and the observers that
// hear of skin changes and downloads. Windows reach it by named requests through INavigate.
#pragma once

#include "common/event.h"
#include "common/ini/ini_file.h"
#include "common/skin/skin_package.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/skin/auto_skin_item.h"
#include "glidepad/skin/float_skin.h"
#include "glidepad/skin/float_skin_downloader.h"
#include "glidepad/skin/float_skin_info.h"
#include "glidepad/skin/observer_t.h"
#include "glidepad/skin/skin_history.h"
#include "glidepad/skin/skin_rules.h"
#include "suite/navigate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KFloatSkinMgr : public suite::INavigate, public KObserverT<IFloatSkin>, public IFloatSkinDownloadCallback {
public:
    // The manager over this module's folder, created on first use.
    static KFloatSkinMgr& Instance();

    // A manager over the skin folder moduleDir + "data\floatskin\" (moduleDir ends with a
    // backslash) and the download library moduleDir + "mendor.dll". It consults `autoChanger`
    // for the automatic skins, or a chooser of its own when that is null.
    explicit KFloatSkinMgr(std::wstring moduleDir, KAutoSkinChanger* autoChanger = nullptr);
    KFloatSkinMgr(const KFloatSkinMgr&) = delete;
    KFloatSkinMgr& operator=(const KFloatSkinMgr&) = delete;
    ~KFloatSkinMgr();

    // Reads the configuration and the history and opens the current skin's package; 1.
    int Start();
    // Ends the download query thread and cancels the downloads; later download requests do
    // nothing.
    void Stop();

    int Navigate(rz::IBundle* in, rz::IBundle* out, void* callback) override;

    void GetCurrentSkin(FloatSkinInfo& info);
    void SetCurrentSkin(const std::wstring& name);
    // The last skin the user chose, kept for the end of a festival, becomes current again in
    // the history; nothing is reopened or announced.
    void BacktrackSkin();
    [[nodiscard]] std::vector<FloatSkinInfo> GetSkinList();
    [[nodiscard]] std::vector<FloatSkinInfo> GetDaySkinList();
    // The whole stream `streamPath` of the current package into `sink`; true when it held bytes.
    bool GetSkinData(const wchar_t* streamPath, ISkinDataSink* sink);
    [[nodiscard]] std::wstring GetSkinConfig(const wchar_t* section, const wchar_t* key);
    // The stream `streamPath` of skin `name`'s package; false when the package or stream failed.
    bool GetDataFromSkin(const std::wstring& name, const wchar_t* streamPath, std::string& bytes);

    // "snet_logic" for "snet"; "unkownId" when the skin's package does not open; otherwise its
    // [common] "logicid".
    [[nodiscard]] std::wstring GetSkinLogicId(const std::wstring& name);
    [[nodiscard]] bool IsKnownSkinName(const std::wstring& name);
    // "default" for a skin whose package is missing or needs a ball logic this module lacks.
    [[nodiscard]] std::wstring ResolveSkinName(const std::wstring& name);
    [[nodiscard]] bool IsSeasonSkin(const std::wstring& name);
    bool FindSkinEntry(const std::wstring& name, AutoSkinItem& entry);
    [[nodiscard]] bool IsSkinPresent(const std::wstring& name);
    // The skin before the current one in the user's history; "" when there is none.
    [[nodiscard]] std::wstring GetPreviousSkin();

    void StartQueryProgress() { m_downloader.StartQueryProgress(); }
    void StopQueryProgress() { m_downloader.StopQueryProgress(); }

    [[nodiscard]] const std::wstring& skinFolder() const { return m_skinFolder; }
    [[nodiscard]] KAutoSkinChanger& autoChanger() { return m_autoChanger; }
    // The clock of the skins' time windows, seconds since 1970; the system's by default.
    void SetClock(std::function<int64_t()> now) { m_now = std::move(now); }
    [[nodiscard]] KFloatSkinDownloader& downloader() { return m_downloader; }

private:
    // IFloatSkinDownloadCallback: each passes the notice to every observer under the lock.
    void OnBegin(const wchar_t* name) override;
    void OnProgress(const wchar_t* name, int progress) override;
    void OnSuccess(const wchar_t* name) override;
    void OnStop(const wchar_t* name) override;
    void OnFail(const wchar_t* name) override;

    void LoadConfig();
    void AddBuiltinSkins();
    void ReadSkinLists();
    void ReadSkinList(const KIniFile& config, const wchar_t* section, std::vector<AutoSkinItem>& list);
    void FixSpringSkin();
    void FindCurrentSkin(AutoSkinItem& entry);
    bool OpenCurrentSkin();
    void NotifySkinChanged(const std::wstring& name);
    [[nodiscard]] std::wstring PackagePath(const std::wstring& name) const;
    [[nodiscard]] bool PackageExists(const std::wstring& name) const;
    [[nodiscard]] static std::vector<FloatSkinInfo> ToSkinInfos(const std::vector<AutoSkinItem>& entries);

    std::wstring m_moduleDir;
    std::unique_ptr<KAutoSkinChanger> m_ownAutoChanger;
    KAutoSkinChanger& m_autoChanger;
    std::function<int64_t()> m_now;
    KSkinPackage m_package;
    rz::KEvent m_stopEvent;
    FloatSkinInfo m_currentSkin;

    std::wstring m_skinFolder;
    std::wstring m_configPath;
    std::wstring m_userIniPath;
    KSkinHistory m_history;
    std::vector<AutoSkinItem> m_skinList;
    std::vector<AutoSkinItem> m_festivalList;
    std::set<std::wstring> m_seasonSkins;
    AutoSkinItem m_defaultEntry;
    AutoSkinItem m_minimalEntry;
    // The automatic-skin chooser's view while the lists are read.
    AutoSkinView m_autoSkin;

    KFloatSkinDownloader m_downloader;
};

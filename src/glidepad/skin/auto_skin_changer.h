// The automatic skin: a skin the ball wears by itself for a season or a festival. Once a run, as
// the skin manager loads its configuration, the chooser finds that skin, whether its time window
// is open and whether the user has already turned it down; afterwards it follows the skins
// applied, keeps the user's last own skin so that the manager can return to it, and tells the
// auto-change tip which animation to play. The ball, the tip and the skin manager read its fields
// directly. Used on the host's thread at start-up and on the UI thread afterwards; no lock.
#pragma once

#include "common/ini/ini_wrap_ex.h"
#include "common/skin/skin_package.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class KFloatSkinMgr;

// What the chooser asks the skin manager about a skin.
struct AutoSkinCatalog {
    // The name the manager shows for `name`: "default" when its logic is not one the module runs.
    std::function<std::wstring(const std::wstring& name)> resolveSkinName;
    std::function<bool(const std::wstring& name)> isSeasonSkin;
    // The pop time-out of the skin's list entry; nothing when it is not listed.
    std::function<std::optional<int>(const std::wstring& name)> listedPopTimeout;
};

// The answers of `manager`.
[[nodiscard]] AutoSkinCatalog AutoSkinCatalogOf(KFloatSkinMgr& manager);

class KAutoSkinChanger {
public:
    static KAutoSkinChanger& Instance();

    // Asks the process-wide skin manager.
    KAutoSkinChanger();
    explicit KAutoSkinChanger(AutoSkinCatalog catalog) : m_catalog(std::move(catalog)) {}
    void SetCatalog(AutoSkinCatalog catalog) { m_catalog = std::move(catalog); }
    KAutoSkinChanger(const KAutoSkinChanger&) = delete;
    KAutoSkinChanger& operator=(const KAutoSkinChanger&) = delete;

    // Reads the skin folder's config.ini and evaluates the festival list when it has one, else
    // the single automatic skin, at `now` (seconds since 1970; 0 when the clock is unknown).
    void Init(const wchar_t* configPath, const wchar_t* skinFolder, const wchar_t* currentSkin);
    void Init(const wchar_t* configPath, const wchar_t* skinFolder, const wchar_t* currentSkin, int64_t now);

    [[nodiscard]] std::wstring GetAutoChangeSkin() const { return autoChangeSkin; }
    // The skin in use, as the usage records name it.
    [[nodiscard]] std::wstring GetCurrentSkinId() const { return currentSkin; }

    // A skin was applied: by the user through the ball (automatic 0) or by the skin manager as
    // the automatic skin (automatic 1). Records it and answers whether the automatic skin is now
    // worn.
    int OnSkinChanged(const wchar_t* name, int automatic);
    // Whether the skin manager should put the user's last own skin back.
    [[nodiscard]] bool ShouldBacktrack();
    // Chooses the tip's animation by the current skin's weights, at random.
    void PickRandomAnim();

    [[nodiscard]] bool IsTipShowed() const;
    [[nodiscard]] bool IsTipNoLongerShow() const;
    // The manager would show another skin in its place: its logic is not supported.
    [[nodiscard]] bool IsAutoSkinReplaced() const;
    [[nodiscard]] bool IsAutoChangeSkinKnown() const;
    [[nodiscard]] int GetAutoSkinPopTimeout() const;
    // Whether the spring skin's one-time repair of the user file was done.
    [[nodiscard]] bool IsSpringFixed() const;

    // The user's last own skin in the skin folder's user.ini.
    void WriteLastSkinId(const wchar_t* name) const;
    [[nodiscard]] std::wstring ReadLastSkinId() const;

    KSkinPackage autoChangePackage;
    KSkinPackage currentPackage;
    // The automatic skin may be applied.
    int available = 0;
    std::wstring autoChangeSkin;
    std::wstring currentSkin;
    std::wstring configPath;
    std::wstring skinFolder;
    // 1-based once chosen.
    int chosenAnim = 0;
    int showGuidePop = 1;
    int guidePopShowAnim = 1;
    // The automatic skin's window is closed / has not begun; set only, never cleared.
    int outOfWindow = 0;
    int beforeBegin = 0;
    std::vector<int> animWeights;
    int resultTail = 0;
    // The current skin brought speed-up result texts of its own.
    int skinHasResultTexts = 0;
    int appliedThisRun = 0;

private:
    void SingleEvaluation(int64_t now);
    void FestivalEvaluation(int64_t now);
    void ChooseFestivalSkin(int64_t now);
    // The common steps once the automatic skin is known; `section` holds its flags and window.
    void Evaluate(const std::wstring& section, int64_t now);
    [[nodiscard]] bool IsRejected() const;
    void ReadAnimWeights(KSkinPackage& package);
    [[nodiscard]] std::wstring PackagePath(const std::wstring& name) const;
    [[nodiscard]] std::wstring UserFilePath() const { return skinFolder + L"user.ini"; }

    AutoSkinCatalog m_catalog;
    // config.ini as read by Init.
    KIniWrapEx m_config;
};

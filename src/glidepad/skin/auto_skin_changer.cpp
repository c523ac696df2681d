/*
 * Decides whether the configured automatic skin may be put on now, and records what the user and
 * the changer did with it. Init loads the configuration, takes the skin from the festival list or
 * the single section, and Evaluate sets the flags that the other methods and callers read.
 * OnSkinChanged then stores each change in the operation settings, from which IsRejected and
 * ShouldBacktrack judge later. Init therefore has to come first.
 */
#include "glidepad/skin/auto_skin_changer.h"

#include "common/glidepad_settings.h"
#include "common/ini/profile_ini.h"
#include "common/module_path.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/time/time.h"
#include "common/tip_settings.h"
#include "glidepad/skin/auto_skin_rules.h"
#include "glidepad/skin/skin_rules.h"

#include <cstdlib>

namespace {

constexpr wchar_t kSingleSection[] = L"autochange";
constexpr wchar_t kFestivalSection[] = L"autochange1";
constexpr wchar_t kDefaultSkin[] = L"default";
constexpr wchar_t kUserCommonSection[] = L"common";
constexpr wchar_t kLastSkinIdKey[] = L"lastSkinId";

// An empty optional means the setting could not be read, which stays distinct from a stored empty
// text; the rejection and backtrack rules are handed that difference.
std::optional<std::wstring> ReadSetting(const wchar_t* name) {
    std::wstring text;
    if (!rz::ReadOperationValue(name, text)) return std::nullopt;
    return text;
}

}  // namespace

KAutoSkinChanger& KAutoSkinChanger::Instance() {
    static KAutoSkinChanger changer;
    return changer;
}

// Reads the clock once, so the festival choice and the window test work with the same moment.
void KAutoSkinChanger::Init(const wchar_t* config, const wchar_t* folder, const wchar_t* current) {
    Init(config, folder, current, rz::time::KTime::GetCurrentTime().GetTime());
}

void KAutoSkinChanger::Init(const wchar_t* config, const wchar_t* folder, const wchar_t* current, int64_t now) {
    configPath = config ? config : L"";
    skinFolder = folder ? folder : L"";
    currentSkin = current ? current : L"";
    // Starts from a fresh object, so sections of an earlier configuration cannot linger when this
    // load fails.
    m_config = KIniWrapEx();
    if (!m_config.LoadFile(configPath.c_str(), rz::ini::kIniUtf16)) return;
    rz::ini::KeyMap festival;
    // The festival section wins whenever it is found; the single section is then not read.
    if (m_config.GetSection(kFestivalSection, festival)) {
        FestivalEvaluation(now);
    } else {
        SingleEvaluation(now);
    }
}

// Here the section names the skin under "skin" and holds its times too, whereas in the festival
// form each skin has a section of its own name.
void KAutoSkinChanger::SingleEvaluation(int64_t now) {
    autoChangeSkin = m_config.GetString(kSingleSection, L"skin", L"");
    Evaluate(kSingleSection, now);
}

void KAutoSkinChanger::FestivalEvaluation(int64_t now) {
    // Must run before Evaluate, which gets the chosen name both as the skin and as the section
    // with its times.
    ChooseFestivalSkin(now);
    Evaluate(autoChangeSkin, now);
}

void KAutoSkinChanger::ChooseFestivalSkin(int64_t now) {
    // The refusal is judged by the skin held before this choice, none on a run's first.
    const bool rejected = IsRejected();
    std::vector<rz::FestivalCandidate> candidates;
    // Names are numbered from name0 without gaps: with name0 and name2 present, the list ends
    // after name0.
    for (int i = 0;; ++i) {
        const std::wstring name = m_config.GetString(kFestivalSection, rz::Format(L"name%d", i), L"");
        if (name.empty()) break;
        rz::FestivalCandidate candidate;
        candidate.name = name;
        candidate.present = rz::FileExists(PackagePath(name));
        // A skin is supported when the catalog resolves its name to itself; the catalog is not
        // asked about a skin without a package.
        candidate.supported = candidate.present && m_catalog.resolveSkinName(name) == name;
        candidate.begt = ::_wtoi64(m_config.GetString(name, L"begt", L"0"));
        candidates.push_back(std::move(candidate));
    }
    autoChangeSkin = rz::ChooseFestivalSkin(candidates, now, rejected);
}

void KAutoSkinChanger::Evaluate(const std::wstring& section, int64_t now) {
    if (autoChangeSkin.empty() || !rz::FileExists(PackagePath(autoChangeSkin))) return;
    (void)autoChangePackage.Open(PackagePath(autoChangeSkin).c_str());
    // The default skin is not opened as a package, so the animation weights are left as they were.
    if (!currentSkin.empty() && currentSkin != kDefaultSkin) {
        (void)currentPackage.Open(PackagePath(currentSkin).c_str());
        ReadAnimWeights(currentPackage);
    }
    KProfileIni profile;
    profile.SetPath(configPath.c_str(), false);
    // The guide settings are read before the replacement check below, so they are set even for a
    // skin that another one replaces. A missing key counts as 1.
    showGuidePop = int(profile.GetInt64(section.c_str(), L"showguidepop", 1));
    guidePopShowAnim = int(profile.GetInt64(section.c_str(), L"guidepopshowanim", 1));
    if (IsAutoSkinReplaced()) return;
    const int64_t begt = ::_wtoi64(m_config.GetString(section, L"begt", L"0"));
    const int64_t endt = ::_wtoi64(m_config.GetString(section, L"endt", L"0"));
    const SkinWindow window = ClassifySkinWindow(now, begt, endt);
    if (window.outOfWindow) outOfWindow = 1;
    if (window.beforeBegin) beforeBegin = 1;
    // Reached by a skin that has a package and is not replaced; it must also be inside its time
    // window and not refused by the user.
    if (!window.outOfWindow && !IsRejected()) available = 1;
}

bool KAutoSkinChanger::IsRejected() const {
    const std::wstring last = ReadSetting(rz::ball_setting::kAutoSkinLastChange).value_or(L"");
    return rz::IsRejected(autoChangeSkin, last, ReadSetting(rz::ball_setting::kAutoSkinUserChanged));
}

// Weight i - 1 of the list belongs to animation i: rand_anim1=30 and rand_anim2=70 give {30, 70}.
// The first missing key ends the list, while a weight of "0" does not. The choice goes back to 1
// because an earlier number may not exist in the new skin. A missing rand_result_tail reads as 0,
// which AutoSkinEligible takes as not set.
void KAutoSkinChanger::ReadAnimWeights(KSkinPackage& package) {
    chosenAnim = 1;
    animWeights.clear();
    for (int i = 1;; ++i) {
        const std::wstring weight = package.GetConfigString(L"skin", rz::Format(L"rand_anim%d", i).c_str());
        if (weight.empty()) break;
        animWeights.push_back(::_wtoi(weight.c_str()));
    }
    resultTail = ::_wtoi(package.GetConfigString(L"skin", L"rand_result_tail").c_str());
}

void KAutoSkinChanger::PickRandomAnim() {
    chosenAnim = 1;
    if (animWeights.empty()) return;
    // Seeded from the clock, so two picks at the same clock value draw the same number.
    std::srand(unsigned(rz::time::KTime::GetCurrentTime().GetTime()));
    chosenAnim = rz::PickAnimByWeights(animWeights, unsigned(std::rand()));
}

// Three cases, with automatic skin A: the user picks B, so A stops being available, B is stored as
// the user's change and the result is 0; the user picks A, so nothing is stored and the result is
// 1; the changer applies a skin, so both settings are written and the result is 1.
int KAutoSkinChanger::OnSkinChanged(const wchar_t* skin, int automatic) {
    const std::wstring name = skin ? skin : L"";
    // Compared with the old currentSkin, so this must stay ahead of the assignment below; after it
    // the names would be equal and the new skin's weights would not be loaded.
    if (!name.empty() && name != kDefaultSkin && name != currentSkin) {
        (void)currentPackage.Open(PackagePath(name).c_str());
        ReadAnimWeights(currentPackage);
    }
    if (!name.empty()) currentSkin = name;
    if ((!name.empty() && name != autoChangeSkin) || automatic) {
        if (!automatic) available = 0;
        rz::WriteOperationValue(rz::ball_setting::kAutoSkinUserChanged, name.c_str());
    }
    if (!automatic) return currentSkin == autoChangeSkin ? 1 : 0;
    rz::WriteOperationValue(rz::ball_setting::kAutoSkinLastChange, autoChangeSkin.c_str());
    appliedThisRun = 1;
    return 1;
}

// Relies on the outOfWindow flag from Evaluate and on the name stored by WriteLastSkinId.
bool KAutoSkinChanger::ShouldBacktrack() {
    return rz::ShouldBacktrackSkin(currentSkin, ReadLastSkinId(), autoChangeSkin,
                                   ReadSetting(rz::ball_setting::kAutoSkinUserChanged), outOfWindow != 0);
}

// The setting holds a skin's name, not a flag, so a tip shown for one automatic skin does not
// silence the tip of the next.
bool KAutoSkinChanger::IsTipShowed() const {
    const auto showed = ReadSetting(rz::ball_setting::kAutoSkinTipShowed);
    return showed && rz::EqualsNoCase(*showed, autoChangeSkin);
}

bool KAutoSkinChanger::IsTipNoLongerShow() const {
    const auto refused = ReadSetting(rz::ball_setting::kAutoSkinTipNoLongerShow);
    return refused && rz::EqualsNoCase(*refused, autoChangeSkin);
}

bool KAutoSkinChanger::IsAutoSkinReplaced() const {
    return m_catalog.resolveSkinName(autoChangeSkin) != autoChangeSkin;
}

bool KAutoSkinChanger::IsAutoChangeSkinKnown() const { return m_catalog.isSeasonSkin(autoChangeSkin); }

// An unlisted skin reaches the rule as an empty optional, together with whether the catalog knows
// it as a season skin.
int KAutoSkinChanger::GetAutoSkinPopTimeout() const {
    return rz::AutoSkinPopTimeout(m_catalog.listedPopTimeout(autoChangeSkin), IsAutoChangeSkinKnown());
}

bool KAutoSkinChanger::IsSpringFixed() const {
    if (skinFolder.empty()) return false;
    KProfileIni user;
    user.SetPath(UserFilePath().c_str(), false);
    return user.GetInt64(L"refix", L"qemspring", 0) > 0;
}

// A null name is written as empty text, since a null value would make the profile function delete
// the key.
void KAutoSkinChanger::WriteLastSkinId(const wchar_t* name) const {
    // Without a folder the profile functions would write into the system's own folder.
    if (skinFolder.empty() || !rz::CreateDirectoryTree(skinFolder)) return;
    // A line break would start another key of the file; no skin is named so.
    if (name && std::wstring_view(name).find_first_of(L"\r\n") != std::wstring_view::npos) return;
    ::WritePrivateProfileStringW(kUserCommonSection, kLastSkinIdKey, name ? name : L"", UserFilePath().c_str());
}

std::wstring KAutoSkinChanger::ReadLastSkinId() const {
    if (skinFolder.empty()) return {};
    KProfileIni user;
    user.SetPath(UserFilePath().c_str(), false);
    std::wstring name;
    user.GetString(name, kUserCommonSection, kLastSkinIdKey);
    return name;
}

// The parts are joined without a separator, so skinFolder has to end with one. Callers must expect
// an empty path for a refused name.
std::wstring KAutoSkinChanger::PackagePath(const std::wstring& name) const {
    // Names come from the configuration and from callers; one that leaves the folder has no package.
    if (!IsSafeSkinName(name)) return {};
    return skinFolder + name + L".skin";
}

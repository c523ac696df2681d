/*
 * Puts the sample package in place by copying the page first, then the settings that name it, and
 * last writing the time into the placed copy. A failure on the way therefore leaves no new
 * settings file that points to a page not yet copied.
 */
#include "hot_pop_sample.h"

#include "common/module_path.h"
#include "common/safe_path.h"
#include "common/text.h"
#include "common/win.h"

namespace ombrel {

namespace {

constexpr wchar_t kSettingsFile[] = L"trovil.dat";
constexpr wchar_t kSection[] = L"com";

bool IsSample(const std::wstring& settings) {
    // A missing file or key reads as 0, so it does not count as a sample.
    return ::GetPrivateProfileIntW(kSection, L"sample", 0, settings.c_str()) == 1;
}

}  // namespace

bool PlaceSampleHotPopPackage(const std::wstring& sampleFolder, const std::wstring& hotPopFolder, int64_t now) {
    if (sampleFolder.empty() || hotPopFolder.empty()) return false;
    const std::wstring sample = rz::JoinPath(sampleFolder, kSettingsFile);
    const std::wstring placed = rz::JoinPath(hotPopFolder, kSettingsFile);
    if (!IsSample(sample)) return false;
    // The existence test separates another program's package, which is kept, from an empty place,
    // since IsSample is false for both.
    if (rz::FileExists(placed) && !IsSample(placed)) return true;

    wchar_t page[MAX_PATH] = {};
    ::GetPrivateProfileStringW(kSection, L"p", L"", page, MAX_PATH, sample.c_str());
    const auto samplePage = rz::ConfinePath(sampleFolder, page);
    const auto placedPage = rz::ConfinePath(hotPopFolder, page);
    if (!samplePage || !placedPage || !rz::CreateDirectoryTree(hotPopFolder)) return false;
    if (!::CopyFileW(samplePage->c_str(), placedPage->c_str(), FALSE)) return false;
    if (!::CopyFileW(sample.c_str(), placed.c_str(), FALSE)) return false;
    return ::WritePrivateProfileStringW(kSection, L"t", std::to_wstring(now).c_str(), placed.c_str()) != FALSE;
}

}  // namespace ombrel

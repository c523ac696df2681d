// The two files of olympic mode in the module's data folder: the cloud file, which switches the
// mode and paces it, and the user file, which remembers what the mode and the user did. Both are
// UTF-8 ini text; a missing file reads as its defaults.
#pragma once

#include <string>
#include <vector>

namespace rz::olympic {

inline constexpr wchar_t kOlympicSkin[] = L"olympic";
inline constexpr int kDefaultQueryMs = 1800000;

// `folder` ends with a backslash.
[[nodiscard]] std::wstring GetOlympicCloudCfgPath(const std::wstring& folder);
[[nodiscard]] std::wstring GetOlympicUserCfgPath(const std::wstring& folder);

// What the cloud file says; an unreadable file switches the mode off.
struct CloudConfig {
    int global = 0;
    int queryMs = kDefaultQueryMs;
    int revert = 0;
    // The automatic change is allowed; when the file does not say, the user file's "ever_changed".
    int floatSkinTip = 0;
};
[[nodiscard]] CloudConfig ReadCloudConfig(const std::wstring& folder, int everChanged);

// The interval between checks: a missing or non-positive "query_time" is the default, so that
// the worker never spins on the files.
[[nodiscard]] int QueryIntervalOf(int queryTime);

void SetOlympicManualChanged(const std::wstring& folder);
void SetOlympicEverChanged(const std::wstring& folder);
void SetOlympicSkinNoNeed(const std::wstring& folder);
void SetOlympicLastSkin(const std::wstring& folder, const std::wstring& name);
[[nodiscard]] std::wstring GetOlympicLastSkin(const std::wstring& folder);
[[nodiscard]] bool IsOlympicManualChanged(const std::wstring& folder);
[[nodiscard]] bool IsOlympicSkinNoNeed(const std::wstring& folder);
[[nodiscard]] bool IsOlympicEverChanged(const std::wstring& folder);

// What one check of the worker found.
struct OlympicCheck {
    std::wstring currentSkin;
    bool manualChanged = false;
    int revert = 0;
    bool skinNoNeed = false;
    bool ballShown = true;
    bool eventOpen = false;
    bool everChanged = false;
    int floatSkinTip = 0;
};

enum class OlympicStep {
    Wait,       // check again after the interval
    AskStart,   // ask the ball for the event skin, then wait
    AskRevert,  // ask the ball to go back, then end
    End,
};

struct OlympicDecision {
    OlympicStep step = OlympicStep::Wait;
    // The module-log lines of the check, in order.
    std::vector<std::wstring> log;
};

[[nodiscard]] OlympicDecision DecideOlympicCheck(const OlympicCheck& check);

}  // namespace rz::olympic

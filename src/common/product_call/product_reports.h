// The usage records about starting and installing sibling products.
#pragma once

#include <string>
#include <string_view>

namespace rz {

// The task of the defragmenter started from the ball, the one product whose start is tracked.
inline constexpr wchar_t kDefragTaskId[] = L"/voz:defrag /src:7 /vipfrom:1255";

// Steps of a tracked start.
enum TaskStep : int {
    kStepStarting = 21,
    kStepExeMissing = 23,
    kStepStartFailed = 24,
    kStepStarted = 25,
};

// True when the executable and the parameters are those of the tracked defragmenter start.
[[nodiscard]] bool IsTrackedDefragStart(std::wstring_view exePath, std::wstring_view parameters);

// One step of a tracked start; nothing for another task id.
void ReportTaskStep(int step, int errorCode, const wchar_t* taskId);
// The install bar of a product was shown.
void ReportBoxInstallPop(const wchar_t* title, int source);
// The title that ReportProductInstall reports for a product started after its installation.
[[nodiscard]] std::wstring ProductInstallTitle(std::wstring_view index, std::wstring_view subindex,
                                               std::wstring_view exePath, int source);
void ReportProductInstall(std::wstring_view index, std::wstring_view subindex, std::wstring_view exePath, int source);

}  // namespace rz

// The small stores that the news pops share with the suite: the cloud and registry switches that
// turn them off, the last show time of each pop (shared with the mini-site program), and two
// small functions that the ball uses.
#pragma once

#include <cstdint>
#include <string>

namespace news {

enum NewsType : int { kNewsPop = 1, kMiniSitePop = 2 };

// Registry key under HKEY_CURRENT_USER of the news cache and switch.
inline constexpr wchar_t kNewsKey[] = L"SOFTWARE\\Halvora\\Antivirus";

// The cloud switch of the pop type; true when it is not 0.
[[nodiscard]] bool IsNewsSwitchOn(int type);
// True when the user's switch turns news pops off.
[[nodiscard]] bool IsNoShowNewsByVt();

// The last show time of a pop by name in the mini-site settings; 0 when missing.
[[nodiscard]] int64_t GetMiniSiteLastShowTime(const wchar_t* name);
bool SetMiniSiteLastShowTime(const wchar_t* name, int64_t time);

// The result page that the ball's speed-up shows; 1 when the file or the value is missing.
[[nodiscard]] int GetNewsCtrlResultPage();

// Runs the share tool when it and its data file exist; true when the shell started it.
bool StartShareTool(int t, const std::wstring& dataFile, const std::wstring& tool, int p, int s);

}  // namespace news

// Picks from the mini-site program's hot-pop package the next news headline that this user has
// not been offered yet, and remembers it in a history file beside the package, so that the ball's
// speed-up result can show one fresh headline with its link. No thread, no window; every call
// reads the files anew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HotPopNews {
    std::wstring title;
    std::wstring link;
};

class KHotPopNewsReader {
public:
    enum Result : int {
        kChosen = 0,  // also a switched-off package, which chooses nothing
        kStale = 1,
        kNoTime = 2,
        kAllOffered = 3,
        kNoPage = 4,
        kPageUnreadable = 5,
        kNoPageList = 6,
        kNoHeadline = 7,
    };

    // Reads the package in the hot-pop folder.
    KHotPopNewsReader();
    // Reads the package in `folder`.
    explicit KHotPopNewsReader(std::wstring folder);

    // Chooses the next headline for the time `now` (seconds since 1970); one of Result.
    int Load(HotPopNews& headline, int64_t now);
    int Load(HotPopNews& headline);

    [[nodiscard]] const std::vector<std::wstring>& OfferedTitles() const { return m_offered; }
    [[nodiscard]] const std::wstring& LastOffered() const { return m_lastOffered; }

private:
    int CheckPackage(int64_t now);
    void ReadHistory();
    int ReadPage();
    bool WriteHistory() const;

    std::wstring m_folder;
    std::wstring m_settingsPath;
    std::wstring m_historyPath;
    std::wstring m_pagePath;
    int m_result = kChosen;
    std::wstring m_lastOffered;
    std::vector<std::wstring> m_offered;
    std::vector<HotPopNews> m_headlines;
};

// The folder where the mini-site program leaves its hot-pop package, with a closing backslash;
// empty when the system names no common application-data folder.
[[nodiscard]] std::wstring GetHotPopFolder();

// The ball's speed-up result texts: the pages from the result-text file, the current skin's and
// the built-in ones, the page rotation kept in the settings store, and the choice after a
// speed-up. Runs on the ball's window thread.
#pragma once
#include "glidepad/opt_result_choice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class KOptResultText {
public:
    // `moduleFolder` is the host executable's folder, which holds data\optresulttxt2.xml and the
    // files that regions name.
    explicit KOptResultText(std::wstring moduleFolder);

    // Reads data\optresulttxt2.xml; when it parses, its pages replace the list and the skin's
    // pages are added again. A missing or damaged file leaves the list as it was.
    bool Load();
    void BuildDefaultPages();
    // Drops the pages an earlier skin brought and appends those of `stream` (the skin's
    // "optresulttxt2add.xml"), when there is one and it parses. True when pages were added: the
    // automatic skin changer's skin-has-result-texts flag.
    bool ApplySkinPages(const std::optional<std::string>& stream);

    // The rotation at page ready and at the daily check; both store now as the day's time.
    int InitCursor(int64_t now);
    void CheckDay(int64_t now);

    // The text after a speed-up; the rotation's new position is stored when it moved.
    OptResultChoice Choose(OptResultFigures figures, uint32_t tick);

    [[nodiscard]] const std::vector<OptResultPage>& pages() const { return m_pages; }
    [[nodiscard]] int cursor() const { return m_cursor; }
    [[nodiscard]] uint32_t lastChoiceTick() const { return m_lastChoiceTick; }

    // Whether a choice at `tick` is at least a minute after the last one (or the first).
    [[nodiscard]] bool IsRecent(uint32_t tick) const;

private:
    std::wstring m_moduleFolder;
    uint32_t m_lastChoiceTick = 0;
    int m_cursor = 0;
    std::vector<OptResultPage> m_pages;
    std::vector<OptResultPage> m_skinPages;  // the part of m_pages that the skin brought
};

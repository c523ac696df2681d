#include "glidepad/k_opt_result_text.h"

#include "common/glidepad_settings.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/time/time.h"
#include "common/tip_settings.h"
#include "common/whole_file.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr wchar_t kResultTextFile[] = L"data\\optresulttxt2.xml";
constexpr uint32_t kRecentChoiceMilliseconds = 60000;

bool SameDay(int64_t a, int64_t b) { return rz::time::KTime(a).IsSameDay(rz::time::KTime(b)); }

}  // namespace

KOptResultText::KOptResultText(std::wstring moduleFolder) : m_moduleFolder(std::move(moduleFolder)) {}

bool KOptResultText::Load() {
    const auto xml = rz::ReadWholeFile((m_moduleFolder + kResultTextFile).c_str());
    if (!xml) return false;
    std::vector<OptResultPage> pages;
    if (!ReadOptResultPagesFromText(*xml, FileVersionReader(m_moduleFolder), pages)) return false;
    m_pages = std::move(pages);
    m_pages.insert(m_pages.end(), m_skinPages.begin(), m_skinPages.end());
    return true;
}

void KOptResultText::BuildDefaultPages() {
    m_pages = BuiltInOptResultPages();
    m_pages.insert(m_pages.end(), m_skinPages.begin(), m_skinPages.end());
}

bool KOptResultText::ApplySkinPages(const std::optional<std::string>& stream) {
    // The skin's pages sit at the end of the list, behind the file's.
    const size_t own = m_pages.size() >= m_skinPages.size() ? m_pages.size() - m_skinPages.size() : 0;
    m_pages.resize(own);
    const auto first = std::find_if(m_pages.begin(), m_pages.end(), [](const OptResultPage& page) {
        return rz::LowerCase(page.name) == L"autochangeskintxt";
    });
    if (first != m_pages.end()) m_pages.erase(first);
    m_skinPages.clear();
    if (stream) {
        std::vector<OptResultPage> pages;
        if (ReadOptResultPagesFromText(*stream, FileVersionReader(m_moduleFolder), pages))
            m_skinPages = std::move(pages);
    }
    m_pages.insert(m_pages.end(), m_skinPages.begin(), m_skinPages.end());
    return !m_skinPages.empty();
}

int KOptResultText::InitCursor(int64_t now) {
    namespace setting = rz::ball_setting;
    int stored = 0;
    m_cursor = 0;
    if (rz::RegReadInt(setting::kOptResultTime, stored)) {
        if (SameDay(stored, now)) {
            if (!rz::RegReadInt(setting::kOptResultTimes, m_cursor)) m_cursor = 0;
        } else {
            rz::WriteOperationInt(setting::kOptResultTipClicks, 0);
            rz::WriteOperationInt(setting::kOptResultTimes, 0);
        }
    }
    rz::WriteOperationInt(setting::kOptResultTime, static_cast<int>(now));
    return m_cursor;
}

void KOptResultText::CheckDay(int64_t now) {
    namespace setting = rz::ball_setting;
    int stored = 0;
    if (rz::RegReadInt(setting::kOptResultTime, stored) && !SameDay(stored, now)) {
        rz::WriteOperationInt(setting::kOptResultTipClicks, 0);
        m_cursor = 0;
    }
    rz::WriteOperationInt(setting::kOptResultTime, static_cast<int>(now));
}

bool KOptResultText::IsRecent(uint32_t tick) const {
    return m_lastChoiceTick == 0 || tick - m_lastChoiceTick >= kRecentChoiceMilliseconds;
}

OptResultChoice KOptResultText::Choose(OptResultFigures figures, uint32_t tick) {
    figures.recentChoice = IsRecent(tick);
    OptResultChoice choice = ChooseOptResult(figures, m_pages, m_cursor, [] { return std::rand(); });
    if (choice.cursorMoved) rz::WriteOperationInt(rz::ball_setting::kOptResultTimes, m_cursor);
    choice.info.freedMegabytes = static_cast<int>(figures.freedMegabytes);
    choice.info.displayMilliseconds = 3000;
    m_lastChoiceTick = tick;
    return choice;
}

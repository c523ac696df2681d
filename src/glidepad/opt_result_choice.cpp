/*
 * Turns the figures of a speed-up into one text to show, trying four cases in a fixed order: the
 * skin's own text, a text for busy memory, a random page, and the next page of the rotation.
 * ChooseOptResult picks the case and a short-lived Chooser does the looking up. The first two
 * cases ask for a page by name; the other two try pages until TryPage accepts one. When nothing
 * fits, the default text is used, so the caller gets a filled-in result even with no pages.
 */
#include "glidepad/opt_result_choice.h"

#include "common/text.h"

namespace {

// Below this share of memory in use the pages take turns.
constexpr int kBusyMemoryLoad = 70;
constexpr uint64_t kMuchFreedMegabytes = 30;
constexpr int64_t kRecentDeepOptSeconds = 3600;
// The speed-up animation after which a skin shows its own result text.
constexpr int kSkinResultAnim = 2;

bool SameName(const std::wstring& a, const wchar_t* b) { return rz::LowerCase(a) == rz::LowerCase(b); }

OptResultInfo DefaultText() {
    OptResultInfo info;
    info.text = kDefaultOptResultText;
    return info;
}

// Holds references, not copies: the figures, the pages and the random source must outlive it.
// ChooseOptResult keeps it on the stack for one call.
class Chooser {
public:
    Chooser(const OptResultFigures& figures, const std::vector<OptResultPage>& pages,
            const std::function<int()>& random)
        : m_figures(figures), m_pages(pages), m_random(random) {}

    // The first page of that name; one of its texts of `type`, or the default text.
    int PickTypedText(const wchar_t* name, int type, OptResultInfo& info) const {
        int index = -1;
        for (size_t i = 0; i < m_pages.size() && index < 0; ++i)
            if (SameName(m_pages[i].name, name)) index = static_cast<int>(i);
        // Set before the lookup, so a missing page or one without the type leaves the default
        // text. In the second case the page's index is still returned.
        info = DefaultText();
        if (index < 0) return index;
        std::vector<size_t> found;
        const auto& texts = m_pages[index].texts;
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].type == type) found.push_back(i);
        if (!found.empty()) {
            const size_t pick = found[Random() % found.size()];
            info = texts[pick];
            // Counted from 1 over all the page's texts, not just those of the type: with types 2,
            // 1, 1 and the last one drawn, pick is 2 and the number 3. ChooseOptResult resets it
            // to 0 in every case but the skin's.
            info.autoSkinTextNumber = static_cast<int>(pick) + 1;
        }
        return index;
    }

    int NextPage(int& cursor, OptResultInfo& info) const {
        for (size_t i = static_cast<size_t>(cursor); i < m_pages.size(); ++i) {
            const auto& name = m_pages[i].name;
            if (SameName(name, L"autochangeskintxt")) continue;
            if (m_figures.browserInstalled && SameName(name, L"px_inst")) continue;
            if (TryPage(i, info)) return static_cast<int>(i);
            ++cursor;
        }
        info = DefaultText();
        return -1;
    }

    int RandomPage(OptResultInfo& info) const {
        std::vector<size_t> candidates;
        for (size_t i = 0; i < m_pages.size(); ++i) {
            const auto& page = m_pages[i];
            if (page.random == 0) continue;
            if (m_figures.browserInstalled && SameName(page.name, L"px_inst")) continue;
            if (m_figures.deepOptToday && SameName(page.name, L"deepopttxt")) continue;
            candidates.push_back(i);
        }
        // One draw decides which candidate goes first; the others are fallbacks, tried when it has
        // no fitting text. With candidates 0, 2, 5 and a draw of 7, 7 % 3 = 1 gives the order 2,
        // 0, 5.
        if (!candidates.empty()) std::swap(candidates[0], candidates[Random() % candidates.size()]);
        for (size_t index : candidates)
            if (TryPage(index, info)) return static_cast<int>(index);
        info = DefaultText();
        return -1;
    }

private:
    // Callers take the result modulo a list's size, so they must first make sure the list is not
    // empty.
    size_t Random() const { return static_cast<size_t>(m_random()); }

    // Writes `info` on success alone, so the loops above can go on to another page after a
    // refusal.
    bool TryPage(size_t index, OptResultInfo& info) const {
        const auto& page = m_pages[index];
        if (SameName(page.name, L"news")) return TryNews(page, info);
        if (SameName(page.name, L"weatherband") && !m_figures.weatherBandOffered) return false;
        int type = 1;
        // A page with one type is searched for type 1 whatever was freed; with more types, 50 MB
        // asks for type 1 and 12 MB for type 2. Type 3 is reached through PickTypedText alone.
        if (page.typeCount > 1) type = m_figures.freedMegabytes > kMuchFreedMegabytes ? 1 : 2;
        std::vector<const OptResultInfo*> found;
        for (const auto& text : page.texts)
            if (text.type == type) found.push_back(&text);
        if (found.empty()) return false;
        info = *found[Random() % found.size()];
        return true;
    }

    // A switched-off news reader gives no title; a page without one would show a bare "XXX".
    bool TryNews(const OptResultPage& page, OptResultInfo& info) const {
        if (page.texts.empty()) return false;
        std::optional<OptResultNews> news = m_figures.news;
        if (!news && m_figures.readNews) news = m_figures.readNews();
        if (!news || news->title.empty()) return false;
        // Filled in on a copy, so the page keeps its XXX marks for the next headline.
        OptResultInfo text = page.texts.front();
        ReplaceFirst(text.text, news->title);
        ReplaceFirst(text.command, EncodeLinkForCommand(news->link));
        // The stored link stays as it was read; the encoded form goes into the command alone.
        text.link = news->link;
        if (text.text.empty()) return false;
        info = std::move(text);
        return true;
    }

    static void ReplaceFirst(std::wstring& text, const std::wstring& by) {
        const size_t at = text.find(L"XXX");
        if (at != std::wstring::npos) text.replace(at, 3, by);
    }

    const OptResultFigures& m_figures;
    const std::vector<OptResultPage>& m_pages;
    const std::function<int()>& m_random;
};

}  // namespace

// With a percentage of 30, rolls 1 to 30 pass and the animation is not looked at; a percentage of
// 0 counts as not set.
bool AutoSkinEligible(int resultTailPercent, int chosenAnim, int roll) {
    if (resultTailPercent != 0) return roll <= resultTailPercent;
    return chosenAnim == kSkinResultAnim;
}

// A percent sign passes through unchanged, so a link that is already encoded is not encoded twice.
std::wstring EncodeLinkForCommand(const std::wstring& link) {
    std::wstring out;
    for (wchar_t c : link) {
        if (c == L' ')
            out += L"%20";
        else if (c == L'"')
            out += L"%22";
        else
            out += c;
    }
    return out;
}

OptResultChoice ChooseOptResult(const OptResultFigures& figures, const std::vector<OptResultPage>& pages, int& cursor,
                                const std::function<int()>& random) {
    const Chooser chooser(figures, pages, random);
    const bool much = figures.freedMegabytes >= kMuchFreedMegabytes;
    OptResultChoice choice;
    if (figures.autoSkinEligible && figures.skinSet && figures.skinHasTexts) {
        choice.page = chooser.PickTypedText(L"autochangeskintxt", 1, choice.info);
    } else if (figures.memoryLoad >= kBusyMemoryLoad) {
        // The age limit is inclusive: 3600 seconds still counts, while 3601 needs recentChoice.
        // Either way the deep speed-up must also be of today.
        const bool deepDone =
            figures.deepOptToday && (figures.recentChoice || figures.deepOptAgeSeconds <= kRecentDeepOptSeconds);
        choice.page = deepDone ? chooser.PickTypedText(L"normaltxt", much ? 1 : 3, choice.info)
                               : chooser.PickTypedText(L"deepopttxt", much ? 1 : 2, choice.info);
        choice.info.autoSkinTextNumber = 0;
    } else if (cursor < 0 || static_cast<size_t>(cursor) >= pages.size()) {
        // The cursor is left as it is, so once it lies past the last page, further calls stay with
        // random pages unless the caller sets another position.
        choice.page = chooser.RandomPage(choice.info);
        choice.info.autoSkinTextNumber = 0;
    } else {
        choice.page = chooser.NextPage(cursor, choice.info);
        choice.info.autoSkinTextNumber = 0;
        ++cursor;
        choice.cursorMoved = true;
    }
    return choice;
}

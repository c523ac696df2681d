// One item of the pop channel's cloud-delivered content: a page package with its rule, described
// by the channel's index and withdrawn through its list of canceled rules. Everything in these
// files comes from a download, so an item whose folder would leave the product's root is refused.
#pragma once

#include "common/product_data_folders.h"
#include "common/win.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A local date and time written as the number YYYYMMDDHHMMSS.
[[nodiscard]] int64_t ActiveTimeNumber(const SYSTEMTIME& local);

// One active range of an item; an open end (written "0") is nothing. A bound that is neither "0"
// nor fourteen digits makes the range match no time.
struct ActiveRange {
    std::optional<int64_t> begin;
    std::optional<int64_t> end;
    bool damaged = false;
};
// The ranges of an "activetime" text: pieces between "," each a begin and an end joined by "-";
// a piece without exactly two non-empty parts is left out.
[[nodiscard]] std::vector<ActiveRange> ParseActiveRanges(std::wstring_view text);
// True without ranges, else when `now` lies in one of them, bounds included.
[[nodiscard]] bool IsInActiveRanges(const std::vector<ActiveRange>& ranges, int64_t now);

class PopContentRule {
public:
    // The host product's pop channel folders.
    PopContentRule();
    // The folders of a given root, for callers that keep the channel elsewhere.
    explicit PopContentRule(const rz::ProductDataFolders& folders);

    // Fills the record from the index section of `id` (a scene id); false, with the record
    // cleared and LastError set, when the item is missing, withdrawn, incomplete or out of its
    // active time. An id of 0 gives false without an error.
    bool Load(uint32_t id);
    [[nodiscard]] bool IsValid() const;
    [[nodiscard]] bool IsInActiveTime() const;
    // Whether the rule is withdrawn for the content id; ids that are empty or no non-zero number
    // count as withdrawn. Reads the list afresh.
    [[nodiscard]] bool IsRuleCanceled(const std::wstring& contentId, const std::wstring& ruleId) const;
    // The non-zero rule ids withdrawn for the content id, as decimal texts. Reads the list afresh.
    [[nodiscard]] std::set<std::wstring> CanceledRuleIds(const std::wstring& contentId) const;

    [[nodiscard]] int Version() const { return m_version; }
    [[nodiscard]] int LastModified() const { return m_lastModified; }
    [[nodiscard]] const std::wstring& Id() const { return m_id; }
    [[nodiscard]] const std::wstring& ContentId() const { return m_contentId; }
    [[nodiscard]] const std::wstring& RuleId() const { return m_ruleId; }
    // The package folder, absolute and ending in a backslash.
    [[nodiscard]] const std::wstring& PackagePath() const { return m_packagePath; }
    // The package folder as the index names it, ending in a backslash.
    [[nodiscard]] const std::wstring& Data() const { return m_data; }
    [[nodiscard]] const std::wstring& ActiveTime() const { return m_activeTime; }
    [[nodiscard]] const std::wstring& LastError() const { return m_lastError; }

private:
    void Clear();
    bool Fail(const wchar_t* error);

    const rz::ProductDataFolders& m_folders;
    int m_version = 0;
    int m_lastModified = 0;
    std::wstring m_id;
    std::wstring m_contentId;
    std::wstring m_ruleId;
    std::wstring m_packagePath;
    std::wstring m_data;
    std::wstring m_activeTime;
    std::vector<ActiveRange> m_ranges;
    std::wstring m_lastError;
};

#include "common/pop/pop_content_rule.h"

#include "common/ini/ini_wrap_ex.h"
#include "common/safe_path.h"
#include "common/text.h"
#include "common/text_util.h"
#include "common/time/time.h"

namespace {

constexpr wchar_t kCanceledSection[] = L"ruleids";
constexpr size_t kDateTimeDigits = 14;

// A non-zero decimal number, as the channel writes its ids.
bool IsNonZeroNumber(const std::wstring& text) {
    int value = 0;
    return !text.empty() && rz::StrToInt32Checked(text.c_str(), value) && value != 0;
}

// "0" is an open end; anything but fourteen digits is damaged.
bool ParseBound(const std::wstring& text, std::optional<int64_t>& bound) {
    if (text == L"0") return true;
    if (text.size() != kDateTimeDigits) return false;
    int64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + (c - L'0');
    }
    bound = value;
    return true;
}

void EndWithSeparator(std::wstring& folder) {
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
}

}  // namespace

int64_t ActiveTimeNumber(const SYSTEMTIME& local) {
    return ((((int64_t(local.wYear) * 100 + local.wMonth) * 100 + local.wDay) * 100 + local.wHour) * 100 +
            local.wMinute) *
               100 +
           local.wSecond;
}

std::vector<ActiveRange> ParseActiveRanges(std::wstring_view text) {
    std::vector<ActiveRange> ranges;
    std::vector<std::wstring> pieces;
    rz::SplitString(text, L',', pieces);
    for (const std::wstring& piece : pieces) {
        std::vector<std::wstring> parts;
        rz::SplitString(piece, L'-', parts);
        if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) continue;
        ActiveRange range;
        range.damaged = !ParseBound(parts[0], range.begin) || !ParseBound(parts[1], range.end);
        ranges.push_back(range);
    }
    return ranges;
}

bool IsInActiveRanges(const std::vector<ActiveRange>& ranges, int64_t now) {
    if (ranges.empty()) return true;
    for (const ActiveRange& range : ranges) {
        if (range.damaged) continue;
        if (range.begin && now < *range.begin) continue;
        if (range.end && now > *range.end) continue;
        return true;
    }
    return false;
}

PopContentRule::PopContentRule() : PopContentRule(rz::ProductDataFolders::Instance()) {}

PopContentRule::PopContentRule(const rz::ProductDataFolders& folders) : m_folders(folders) {}

void PopContentRule::Clear() {
    m_version = 0;
    m_lastModified = 0;
    m_id.clear();
    m_contentId.clear();
    m_ruleId.clear();
    m_packagePath.clear();
    m_data.clear();
    m_activeTime.clear();
    m_ranges.clear();
}

bool PopContentRule::Fail(const wchar_t* error) {
    Clear();
    m_lastError = error;
    return false;
}

bool PopContentRule::Load(uint32_t id) {
    Clear();
    m_lastError.clear();
    if (id == 0) return false;
    m_id = rz::Format(L"%u", id);

    KIniWrapEx index;
    if (!index.LoadFile(m_folders.Path(rz::kDataIndexIni).c_str(), rz::ini::kIniUtf8)) return Fail(L"loadfile fail");
    m_contentId = index.GetString(m_id, L"contentid", L"");
    m_ruleId = index.GetString(m_id, L"ruleid", L"");
    if (IsRuleCanceled(m_id, m_ruleId)) return Fail(L"rule canceled");

    m_data = index.GetString(m_id, L"data", L"");
    // The index is downloaded: a folder that climbs out of the root stays empty and fails below.
    if (auto package = rz::ConfinePath(m_folders.Path(rz::kDataRoot), m_data)) m_packagePath = std::move(*package);
    int value = 0;
    m_version = rz::StrToInt32Checked(index.GetString(m_id, L"version", L"0"), value) ? value : 0;
    m_lastModified = rz::StrToInt32Checked(index.GetString(m_id, L"lastmodified", L"0"), value) ? value : 0;
    m_activeTime = index.GetString(m_id, L"activetime", L"");
    m_ranges = ParseActiveRanges(m_activeTime);

    if (!IsValid()) return Fail(L"validate fail");
    if (!IsInActiveTime()) return Fail(L"time range fail");
    EndWithSeparator(m_packagePath);
    EndWithSeparator(m_data);
    return true;
}

bool PopContentRule::IsValid() const {
    if (m_id.empty() || m_ruleId.empty() || m_packagePath.empty() || m_data.empty()) return false;
    if (!IsNonZeroNumber(m_id) || !IsNonZeroNumber(m_ruleId)) return false;
    // Only a missing file or folder is missing: other errors (no access) leave the package to be
    // tried.
    if (::GetFileAttributesW(m_packagePath.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = ::GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool PopContentRule::IsInActiveTime() const {
    return IsInActiveRanges(m_ranges, ActiveTimeNumber(rz::time::KTime::GetCurrentTime().GetLocalTime()));
}

bool PopContentRule::IsRuleCanceled(const std::wstring& contentId, const std::wstring& ruleId) const {
    if (!IsNonZeroNumber(contentId) || !IsNonZeroNumber(ruleId)) return true;
    return CanceledRuleIds(contentId).count(rz::Format(L"%d", _wtoi(ruleId.c_str()))) != 0;
}

std::set<std::wstring> PopContentRule::CanceledRuleIds(const std::wstring& contentId) const {
    KIniWrapEx canceled;
    canceled.LoadFile(m_folders.Path(rz::kDataCanceledIni).c_str(), rz::ini::kIniUtf8);
    std::vector<std::wstring> listed;
    rz::SplitString(canceled.GetString(kCanceledSection, contentId, L""), L',', listed);
    std::set<std::wstring> ids;
    for (const std::wstring& entry : listed) {
        if (IsNonZeroNumber(entry)) ids.insert(rz::Format(L"%d", _wtoi(entry.c_str())));
    }
    return ids;
}

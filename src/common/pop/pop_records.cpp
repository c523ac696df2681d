#include "common/pop/pop_records.h"

#include "common/launch_helpers.h"

#include <tuple>

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kUnixEpochTicks = 116444736000000000;

std::tuple<int, int, int> DateOf(const SYSTEMTIME& time) { return {time.wYear, time.wMonth, time.wDay}; }

}  // namespace

bool IsStampOnOrAfter(int64_t stamp, const SYSTEMTIME& today) {
    if (stamp < 0 || stamp > (INT64_MAX - kUnixEpochTicks) / kTicksPerSecond) return false;
    const uint64_t ticks = uint64_t(stamp * kTicksPerSecond + kUnixEpochTicks);
    FILETIME fileTime{DWORD(ticks & 0xFFFFFFFF), DWORD(ticks >> 32)};
    SYSTEMTIME date{};
    if (!::FileTimeToSystemTime(&fileTime, &date)) return false;
    return DateOf(date) >= DateOf(today);
}

bool IsStampTodayOrLater(int64_t stamp) {
    SYSTEMTIME today{};
    ::GetSystemTime(&today);
    return IsStampOnOrAfter(stamp, today);
}

LSTATUS ReadRcmdTipTimestamp(HKEY key, uint64_t& value) {
    DWORD type = 0;
    uint64_t stored = 0;
    DWORD size = sizeof(stored);
    const LSTATUS status =
        ::RegQueryValueExW(key, L"KGlidepadRcmdTipTimestamp", nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size);
    if (status == ERROR_MORE_DATA) return ERROR_INVALID_DATA;
    if (status != ERROR_SUCCESS) return status;
    if (type != REG_QWORD || size != sizeof(stored)) return ERROR_INVALID_DATA;
    value = stored;
    return ERROR_SUCCESS;
}

PopConfigRecord ReadPopConfigRecord(const wchar_t* path) {
    PopConfigRecord record;
    KXmlWrapper xml;
    if (!path || !xml.LoadFile(path) || !xml.SelectPath(nullptr, false) || !xml.ToFirstChild("config")) return record;
    xml.GetIntAttribute("forcepop", record.forcePop);
    xml.GetIntAttribute("popflag", record.popFlag);
    xml.GetIntAttribute("groupid", record.groupId);
    xml.GetAttribute("mt_id", record.mtId);
    xml.GetAttribute("ccode", record.ccode);
    return record;
}

bool VersionImportanceDoc::ReadVersionImportance(const wchar_t* path) {
    auto document = std::make_unique<KXmlWrapper>();
    if (!path || !document->LoadFile(path) || !document->SelectPath(nullptr, false)) return false;
    int version = 0;
    int importance = 0;
    document->GetIntAttribute("version", version);
    document->GetIntAttribute("importance", importance);
    const bool newer = !m_document || version > m_version || (version == m_version && importance > m_importance);
    if (!newer) return false;
    m_document = std::move(document);
    m_version = version;
    m_importance = importance;
    return true;
}

void VersionImportanceDoc::Clear() {
    m_document.reset();
    m_version = 0;
    m_importance = 0;
}

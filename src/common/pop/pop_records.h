// Small readers of the pop stores: the date test of stored time stamps, the recommendation tip's
// time stamp, the cloud configuration record and the newest of several versioned XML documents.
#pragma once

#include "common/win.h"
#include "common/xml/xml_wrapper.h"

#include <cstdint>
#include <memory>
#include <string>

// Whether `stamp` (seconds since 1970) falls on `today` (a UTC date) or later; false when the stamp
// cannot be converted.
[[nodiscard]] bool IsStampOnOrAfter(int64_t stamp, const SYSTEMTIME& today);
// The same against today's UTC date.
[[nodiscard]] bool IsStampTodayOrLater(int64_t stamp);

// The 64-bit value "KGlidepadRcmdTipTimestamp" of an open key: the registry's error, or
// ERROR_INVALID_DATA when the value is not a 64-bit one.
LSTATUS ReadRcmdTipTimestamp(HKEY key, uint64_t& value);

// The cloud configuration of a pop: the root's "config" element.
struct PopConfigRecord {
    int forcePop = 0;
    int popFlag = 0;
    int groupId = 0;
    std::wstring mtId;
    std::wstring ccode;
};
[[nodiscard]] PopConfigRecord ReadPopConfigRecord(const wchar_t* path);

// Keeps the newest of several XML documents: the higher root "version" wins, then the higher
// "importance".
class VersionImportanceDoc {
public:
    // True when the document of `path` was kept in place of the one kept before (or of none).
    bool ReadVersionImportance(const wchar_t* path);
    void Clear();

    [[nodiscard]] KXmlWrapper* Document() const { return m_document.get(); }
    [[nodiscard]] int Version() const { return m_version; }
    [[nodiscard]] int Importance() const { return m_importance; }

private:
    std::unique_ptr<KXmlWrapper> m_document;
    int m_version = 0;
    int m_importance = 0;
};

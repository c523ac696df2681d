// The pop stores beside the host executable: the pop configuration files, the day's pop counts
// and the real-time optimisation pops' last show time and count.
#pragma once

#include "common/ini/profile_ini.h"
#include "common/win.h"

#include <cstdint>
#include <string>

class KPopCfg {
public:
    static const KPopCfg& Instance();

    [[nodiscard]] const std::wstring& PopDataPath() const { return m_popData; }
    [[nodiscard]] const std::wstring& PopCfgPath() const { return m_popCfg; }

private:
    KPopCfg();
    std::wstring m_popData;
    std::wstring m_popCfg;
};

class KOptPopCfg {
public:
    // The stores below `folder` (the host executable's, ending in a backslash).
    explicit KOptPopCfg(const std::wstring& folder);
    static KOptPopCfg& Instance();

    // The count of `key` when it was stored today (UTC), else 0.
    [[nodiscard]] int GetTodayPopCount(const wchar_t* key) const;
    // Stores today's date with the count plus 1.
    void IncTodayPopCount(const wchar_t* key) const;

    // "[item_]show_time" and "[item_]show_count" of the real-time pops.
    [[nodiscard]] int64_t GetShowTime(const wchar_t* item, int64_t fallback = 0) const;
    void SetShowTime(const wchar_t* item, int64_t value) const;
    [[nodiscard]] int GetShowCount(const wchar_t* item) const;
    void SetShowCount(const wchar_t* item, int value) const;

    [[nodiscard]] const KProfileIni& PopData() const { return m_popData; }
    [[nodiscard]] const KProfileIni& OptPopCfg() const { return m_optPopCfg; }
    [[nodiscard]] const KProfileIni& OptPopCfgTrovil() const { return m_optPopCfgTrovil; }

private:
    std::wstring m_popDataPath;
    KProfileIni m_popData;
    KProfileIni m_optPopCfg;
    KProfileIni m_optPopCfgTrovil;
};

// A day's count as stored: "YYYY-MM-DD@count" of the UTC date.
[[nodiscard]] std::wstring TodayPopCountText(const SYSTEMTIME& day, int count);
// The count of a stored text when its date is `day`, else 0.
[[nodiscard]] int TodayPopCountOf(const std::wstring& text, const SYSTEMTIME& day);
// The key of a real-time pop value: "item_name", or the name alone without an item.
[[nodiscard]] std::wstring RealtimePopKey(const wchar_t* item, const wchar_t* name);

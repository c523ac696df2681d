#include "common/pop/pop_cfg.h"

#include "common/launch_helpers.h"
#include "common/text.h"

namespace {

constexpr wchar_t kTodaySection[] = L"today_pop_count";
constexpr wchar_t kRealtimeSection[] = L"realtime_opt_pop";

SYSTEMTIME UtcToday() {
    SYSTEMTIME now{};
    ::GetSystemTime(&now);
    return now;
}

std::wstring DatePart(const SYSTEMTIME& day) { return rz::Format(L"%d-%02d-%02d", day.wYear, day.wMonth, day.wDay); }

}  // namespace

KPopCfg::KPopCfg() {
    const std::wstring folder = rz::GetExeDirWithSeparator();
    m_popData = folder + L"data\\popdata.ini";
    m_popCfg = folder + L"data\\popcfg.ini";
}

const KPopCfg& KPopCfg::Instance() {
    static const KPopCfg instance;
    return instance;
}

std::wstring TodayPopCountText(const SYSTEMTIME& day, int count) {
    return rz::Format(L"%d-%02d-%02d@%d", day.wYear, day.wMonth, day.wDay, count);
}

int TodayPopCountOf(const std::wstring& text, const SYSTEMTIME& day) {
    const size_t at = text.find(L'@');
    if (at == std::wstring::npos || text.compare(0, at, DatePart(day)) != 0) return 0;
    return _wtoi(text.c_str() + at + 1);
}

std::wstring RealtimePopKey(const wchar_t* item, const wchar_t* name) {
    return item && *item ? rz::Format(L"%s_%s", item, name) : std::wstring(name);
}

KOptPopCfg::KOptPopCfg(const std::wstring& folder) : m_popDataPath(folder + L"data\\popdata.ini") {
    m_popData.SetPath(m_popDataPath.c_str(), false);
    m_optPopCfg.SetPath((folder + L"data\\opt_popcfg.ini").c_str(), false);
    m_optPopCfgTrovil.SetPath((folder + L"data\\opt_popcfg_trovil.ini").c_str(), false);
}

KOptPopCfg& KOptPopCfg::Instance() {
    static KOptPopCfg instance(rz::GetExeDirWithSeparator());
    return instance;
}

int KOptPopCfg::GetTodayPopCount(const wchar_t* key) const {
    if (!key) return 0;
    std::wstring text;
    m_popData.GetString(text, kTodaySection, key);
    return TodayPopCountOf(text, UtcToday());
}

void KOptPopCfg::IncTodayPopCount(const wchar_t* key) const {
    if (!key) return;
    const std::wstring text = TodayPopCountText(UtcToday(), GetTodayPopCount(key) + 1);
    ::WritePrivateProfileStringW(kTodaySection, key, text.c_str(), m_popDataPath.c_str());
}

int64_t KOptPopCfg::GetShowTime(const wchar_t* item, int64_t fallback) const {
    return m_popData.GetInt64(kRealtimeSection, RealtimePopKey(item, L"show_time").c_str(), fallback);
}

void KOptPopCfg::SetShowTime(const wchar_t* item, int64_t value) const {
    m_popData.SetInt64(kRealtimeSection, RealtimePopKey(item, L"show_time").c_str(), value);
}

int KOptPopCfg::GetShowCount(const wchar_t* item) const {
    return int(m_popData.GetInt64(kRealtimeSection, RealtimePopKey(item, L"show_count").c_str(), 0));
}

void KOptPopCfg::SetShowCount(const wchar_t* item, int value) const {
    m_popData.SetInt(kRealtimeSection, RealtimePopKey(item, L"show_count").c_str(), value);
}

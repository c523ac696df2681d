#include "common/time/time.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <cwctype>
#include <string>

namespace rz::time {
namespace {

// The time that stands in for any value out of range.
constexpr SYSTEMTIME kFallbackDate = {2000, 1, 0, 1, 0, 0, 0, 0};

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
    return text;
}

WORD ReadField(std::wstring_view text) { return static_cast<WORD>(_wtol(std::wstring(Trim(text)).c_str())); }

// The three fields of "a-b-c": a before the first separator, b between the first and the second,
// c after the second. Without a second separator b and c stay empty.
std::array<std::wstring_view, 3> SplitThree(std::wstring_view text, wchar_t separator) {
    const size_t first = text.find(separator);
    if (first == std::wstring_view::npos) return {text, {}, {}};
    const size_t second = text.find(separator, first + 1);
    if (second == std::wstring_view::npos) return {text.substr(0, first), {}, {}};
    return {text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
}

// The text between the first `open` and the first `close` of `text`; empty when either is missing.
std::wstring_view Between(std::wstring_view text, wchar_t open, wchar_t close) {
    const size_t from = text.find(open);
    const size_t to = text.find(close);
    if (from == std::wstring_view::npos || to == std::wstring_view::npos || to <= from) return {};
    return text.substr(from + 1, to - from - 1);
}

SYSTEMTIME ReadUnitForm(std::wstring_view text) {
    SYSTEMTIME local{};
    local.wYear = ReadField(text.substr(0, text.find(L'年')));
    local.wMonth = ReadField(Between(text, L'年', L'月'));
    local.wDay = ReadField(Between(text, L'月', L'日'));
    local.wHour = ReadField(Between(text, L'日', L'时'));
    local.wMinute = ReadField(Between(text, L'时', L'分'));
    local.wSecond = ReadField(Between(text, L'分', L'秒'));
    return local;
}

SYSTEMTIME ReadNumericForm(std::wstring_view text) {
    const size_t blank = text.find(L' ');
    const std::wstring_view datePart = text.substr(0, blank);
    const std::wstring_view timePart = blank == std::wstring_view::npos ? std::wstring_view() : text.substr(blank + 1);
    const auto date = SplitThree(datePart, L'-');
    const auto clock = timePart.empty() ? std::array<std::wstring_view, 3>{} : SplitThree(timePart, L':');
    SYSTEMTIME local{};
    local.wYear = ReadField(date[0]);
    local.wMonth = ReadField(date[1]);
    local.wDay = ReadField(date[2]);
    local.wHour = ReadField(clock[0]);
    local.wMinute = ReadField(clock[1]);
    local.wSecond = ReadField(clock[2]);
    return local;
}

bool ContainsAfterStart(std::wstring_view text, wchar_t c) {
    const size_t at = text.find(c);
    return at != std::wstring_view::npos && at > 0;
}

SYSTEMTIME MakeDate(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(year);
    local.wMonth = static_cast<WORD>(month);
    local.wDay = static_cast<WORD>(day);
    local.wHour = static_cast<WORD>(hour);
    local.wMinute = static_cast<WORD>(minute);
    local.wSecond = static_cast<WORD>(second);
    return local;
}

}  // namespace

KTime::KTime(int year, int month, int day) : KTime(year, month, day, 0, 0, 0) {}

KTime::KTime(int year, int month, int day, int hour, int minute, int second) {
    SetTime(SystemTimeToTime(MakeDate(year, month, day, hour, minute, second)));
}

void KTime::SetTime(int64_t seconds) {
    m_time = (seconds >= 0 && seconds < kEnd) ? seconds : SystemTimeToTime(kFallbackDate);
}

KTime KTime::GetCurrentTime() { return KTime(static_cast<int64_t>(_time64(nullptr))); }

SYSTEMTIME KTime::GetLocalTime() const {
    SYSTEMTIME local{};
    const __time64_t seconds = m_time;
    tm fields{};
    if (_localtime64_s(&fields, &seconds) != 0) return local;
    local.wYear = static_cast<WORD>(fields.tm_year + 1900);
    local.wMonth = static_cast<WORD>(fields.tm_mon + 1);
    local.wDayOfWeek = static_cast<WORD>(fields.tm_wday);
    local.wDay = static_cast<WORD>(fields.tm_mday);
    local.wHour = static_cast<WORD>(fields.tm_hour);
    local.wMinute = static_cast<WORD>(fields.tm_min);
    local.wSecond = static_cast<WORD>(fields.tm_sec);
    return local;
}

bool KTime::IsSameDay(const KTime& other) const {
    const SYSTEMTIME a = GetLocalTime();
    const SYSTEMTIME b = other.GetLocalTime();
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

int64_t KTime::SystemTimeToTime(const SYSTEMTIME& local) {
    tm fields{};
    fields.tm_sec = local.wSecond < 60 ? local.wSecond : 0;
    fields.tm_min = local.wMinute < 60 ? local.wMinute : 0;
    fields.tm_hour = local.wHour < 24 ? local.wHour : 0;
    fields.tm_mday = (local.wDay >= 1 && local.wDay <= 31) ? local.wDay : 1;
    fields.tm_mon = (local.wMonth >= 1 && local.wMonth <= 12) ? local.wMonth - 1 : 0;
    fields.tm_year = ((local.wYear >= 1900 && local.wYear <= 2999) ? local.wYear : 2000) - 1900;
    fields.tm_wday = local.wDayOfWeek;
    fields.tm_yday = 0;
    // Let the runtime decide from the date whether daylight saving applies; taking standard time
    // would put a summer time an hour late.
    fields.tm_isdst = -1;
    return _mktime64(&fields);
}

void KTime::FromString(std::wstring_view text) {
    SYSTEMTIME local;
    if (ContainsAfterStart(text, L'年')) {
        local = ReadUnitForm(text);
    } else if (ContainsAfterStart(text, L'-')) {
        local = ReadNumericForm(text);
    } else {
        return;
    }
    if (local.wYear == 0 || local.wMonth == 0 || local.wDay == 0) local = kFallbackDate;
    SetTime(SystemTimeToTime(local));
}

}  // namespace rz::time

/*
 * Searches a record of "&"-separated pairs through views into the caller's text, so nothing is
 * copied and the scan ends at the first match.
 */
#include "glidepad/persona_click.h"

#include "common/text.h"

namespace rz {

namespace {

std::wstring_view Trimmed(std::wstring_view text) {
    constexpr wchar_t kBlanks[] = L" \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

bool PairsReportBallClick(std::wstring_view pairs) {
    while (!pairs.empty()) {
        const size_t amp = pairs.find(L'&');
        const std::wstring_view piece = pairs.substr(0, amp);
        // Without a further "&" the rest becomes empty, which ends the loop after this piece.
        pairs = amp == std::wstring_view::npos ? std::wstring_view{} : pairs.substr(amp + 1);
        const size_t equals = piece.find(L'=');
        if (equals == std::wstring_view::npos) continue;
        // "Click = 1" matches and "click=01" does not; a piece that fails does not end the search,
        // so "click=0&click=1" is true.
        if (EqualsNoCase(Trimmed(piece.substr(0, equals)), L"click") && Trimmed(piece.substr(equals + 1)) == L"1")
            return true;
    }
    return false;
}

}  // namespace rz

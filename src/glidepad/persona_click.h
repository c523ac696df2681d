// Whether a click record of the ball's page reports a click on the ball, which the persona
// service hears of.
#pragma once

#include <string_view>

namespace rz {

// True at the first "&"-separated piece whose key is "click" and whose value is "1" (both trimmed
// of blanks, compared without case); pieces without "=" are skipped.
[[nodiscard]] bool PairsReportBallClick(std::wstring_view pairs);

}  // namespace rz

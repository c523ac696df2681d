// Outside text (a city name, a downloaded link, a skin name) made safe as exactly one argument of
// a command line, as CommandLineToArgvW and the C runtime read it back.
#pragma once

#include <string>
#include <string_view>

namespace rz {

// The argument in double quotes, with its quotes and the backslashes before them escaped, so
// that the receiver reads back `argument` unchanged as one argument. Characters that end a line
// are turned into blanks; nothing in the text can start another switch.
[[nodiscard]] std::wstring QuoteArgument(std::wstring_view argument);

}  // namespace rz

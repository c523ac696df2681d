#include "lmui/lm_values.h"

#include <climits>
#include <string_view>

namespace lm {

int ParseInt(const char* text) {
    if (!text) return 0;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT_MAX) value = int64_t(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

uint32_t ParseHex(const char* text) {
    if (!text) return 0;
    uint32_t value = 0;
    for (; *text; ++text) {
        const char c = *text;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        value = (value << 4) | uint32_t(digit);
    }
    return value;
}

COLORREF ParseColor(const char* text) {
    const uint32_t rgb = ParseHex(text);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::vector<int> ParseIntList(const char* text, size_t limit) {
    std::vector<int> values;
    if (!text) return values;
    std::string_view rest(text);
    while (!rest.empty() && values.size() < limit) {
        const size_t comma = rest.find(',');
        const std::string field(rest.substr(0, comma));
        if (!field.empty()) values.push_back(ParseInt(field.c_str()));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}

}  // namespace lm

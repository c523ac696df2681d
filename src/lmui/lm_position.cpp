#include "lmui/lm_position.h"

#include "lmui/lm_values.h"

#include <string>
#include <string_view>

int LmParsePos(const char* text, LmPosValue out[4], const std::function<int(int)>& scale) {
    if (!text) return 0;
    std::string_view rest(text);
    int count = 0;
    while (count < 5) {
        const size_t comma = rest.find(',');
        std::string_view field = rest.substr(0, comma);
        if (count < 4) {
            LmPosValue v;
            while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
            if (count == 2 && !field.empty() && field.front() == 'w') v.relative = 1, field.remove_prefix(1);
            if (count == 3 && !field.empty() && field.front() == 'h') v.relative = 1, field.remove_prefix(1);
            if (!field.empty() && field.front() == '|') v.centre = 1, field.remove_prefix(1);
            if (!field.empty() && field.front() == '-') v.minus = 1, field.remove_prefix(1);
            v.value = lm::ParseInt(std::string(field).c_str());
            if (scale) v.value = scale(v.value);
            out[count] = v;
        }
        ++count;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return count;
}

int LmResolveCoord(const LmPosValue& v, int innerStart, int innerSize) {
    if (v.centre) return innerStart + innerSize / 2 + (v.minus ? -v.value : v.value);
    if (v.minus) return innerStart + innerSize - v.value;
    return innerStart + v.value;
}

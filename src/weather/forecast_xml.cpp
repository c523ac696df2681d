/*
 * Turns attributes into wide strings and ints, writing the target on success alone so that a
 * caller's default survives.
 */
#include "weather/forecast_xml.h"

#include "common/text.h"

#include <tinyxml.h>
#include <climits>
#include <cstdlib>

namespace forecast_xml {

bool Text(const TiXmlElement& element, const char* name, std::wstring& value) {
    const char* utf8 = element.Attribute(name);
    if (!utf8) return false;
    value = rz::Utf8ToWide(utf8);
    return true;
}

bool Int(const TiXmlElement& element, const char* name, int& value) {
    const char* text = element.Attribute(name);
    if (!text) return false;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    // No digits were found; trailing text is accepted, so "12abc" reads as 12.
    if (end == text) return false;
    value = number < INT_MIN ? INT_MIN : (number > INT_MAX ? INT_MAX : static_cast<int>(number));
    return true;
}

}  // namespace forecast_xml

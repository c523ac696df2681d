// Attribute readers shared by the forecast rule readers. Numbers are read as TinyXML reads "%d",
// but a value beyond 32 bits is clamped rather than left to the C library.
#pragma once

#include <string>

class TiXmlElement;

namespace forecast_xml {

// The attribute decoded from UTF-8; false, `value` unchanged, when absent.
bool Text(const TiXmlElement& element, const char* name, std::wstring& value);
// The attribute's leading decimal integer; false, `value` unchanged, when absent or not a number.
bool Int(const TiXmlElement& element, const char* name, int& value);

}  // namespace forecast_xml

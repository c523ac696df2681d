// Parsing the library's XML texts: refused before TinyXML sees them when they nest deeper or carry
// more attributes than the parser handles safely.
#pragma once

class TiXmlDocument;
class TiXmlElement;

namespace lm {
// The root element of `text` parsed as UTF-8 into `document`; null when it does not parse.
const TiXmlElement* ParseXml(TiXmlDocument& document, const char* text);
}  // namespace lm

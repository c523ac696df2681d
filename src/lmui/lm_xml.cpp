#include "lmui/lm_xml.h"

#include "common/xml/xml_limits.h"

#include <tinyxml.h>

namespace lm {

const TiXmlElement* ParseXml(TiXmlDocument& document, const char* text) {
    if (!text || !XmlWithinLimits(text)) return nullptr;
    document.Parse(text, nullptr, TIXML_ENCODING_UTF8);
    return document.Error() ? nullptr : document.RootElement();
}

}  // namespace lm

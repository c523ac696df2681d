// A quick look at the shape of an XML text before TinyXML parses it. TinyXML nests elements by
// recursion and checks each new attribute against all earlier ones of its element, so a damaged or
// hostile file could overflow the stack or keep the parser busy for minutes.
#pragma once

#include <string_view>

struct XmlLimits {
    // Deeper and wider than any of our data files, and cheap for the parser.
    int maxDepth = 256;
    int maxAttributes = 256;
};

// False when an element of `text` would lie more than `maxDepth` elements deep, as TinyXML would
// nest them, or carries more than `maxAttributes` attributes. Comments, CDATA, declarations and
// quoted attribute values hold no elements.
[[nodiscard]] bool XmlWithinLimits(std::string_view text, const XmlLimits& limits = {});

#include "common/xml/xml_limits.h"

namespace {

// TinyXML takes every byte from 0x7F up for a letter.
bool IsNameStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x7F; }

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The position just after the first `terminator` at or after `from`, or the end.
size_t After(std::string_view text, size_t from, std::string_view terminator) {
    const size_t found = text.find(terminator, from);
    return found == std::string_view::npos ? text.size() : found + terminator.size();
}

struct StartTag {
    size_t end = 0;  // just after its ">"
    bool selfClosing = false;
    int attributes = 0;
};

// Reads an element's start tag from just after its "<", past attribute values that may hold ">"
// or "/>". Every attribute has its "=" outside quotes.
StartTag ReadStartTag(std::string_view text, size_t at) {
    StartTag tag;
    bool afterEquals = false;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '>') {
            tag.end = at + 1;
            tag.selfClosing = text[at - 1] == '/';
            return tag;
        }
        if (afterEquals && (c == '"' || c == '\'')) {
            at = After(text, at + 1, std::string_view(&c, 1));
            afterEquals = false;
            continue;
        }
        if (c == '=') {
            afterEquals = true;
            ++tag.attributes;
        } else if (!IsBlank(c)) {
            afterEquals = false;
        }
        ++at;
    }
    tag.end = text.size();
    return tag;
}

// Skips an XML declaration from its "<?xml" as TinyXML reads it: only the values of "version",
// "encoding" and "standalone" are quoted there. Gives the end of the text where TinyXML would
// stop parsing.
size_t SkipDeclaration(std::string_view text, size_t at) {
    at += 5;
    const auto skipBlanks = [&] {
        while (at < text.size() && IsBlank(text[at])) ++at;
    };
    while (at < text.size()) {
        if (text[at] == '>') return at + 1;
        skipBlanks();
        if (at >= text.size()) break;
        if (StartsWithNoCase(text, at, "version") || StartsWithNoCase(text, at, "encoding") ||
            StartsWithNoCase(text, at, "standalone")) {
            while (at < text.size() && !IsBlank(text[at]) && text[at] != '=' && text[at] != '>') ++at;
            skipBlanks();
            if (at >= text.size() || text[at] != '=') break;
            ++at;
            skipBlanks();
            if (at >= text.size()) break;
            const char quote = text[at];
            if (quote == '"' || quote == '\'') {
                at = After(text, at + 1, std::string_view(&quote, 1));
                continue;
            }
            while (at < text.size() && !IsBlank(text[at]) && text[at] != '/' && text[at] != '>') {
                if (text[at] == '"' || text[at] == '\'') return text.size();
                ++at;
            }
        } else {
            while (at < text.size() && text[at] != '>' && !IsBlank(text[at])) ++at;
        }
    }
    return text.size();
}

}  // namespace

bool XmlWithinLimits(std::string_view text, const XmlLimits& limits) {
    int depth = 0;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (StartsWithNoCase(text, at, "<?xml")) {
            at = SkipDeclaration(text, at);
        } else if (rest.starts_with("<!--")) {
            at = After(text, at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = After(text, at + 9, "]]>");
        } else if (rest.starts_with("</")) {
            if (depth > 0) --depth;
            at = After(text, at + 2, ">");
        } else if (rest.size() > 1 && IsNameStart(static_cast<unsigned char>(rest[1]))) {
            const StartTag tag = ReadStartTag(text, at + 1);
            if (depth >= limits.maxDepth || tag.attributes > limits.maxAttributes) return false;
            if (!tag.selfClosing) ++depth;
            at = tag.end;
        } else {
            at = After(text, at + 1, ">");
        }
    }
    return true;
}

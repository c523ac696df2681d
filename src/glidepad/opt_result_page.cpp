/*
 * Builds the list of result-text pages, either from XML or from two pages written in code.
 * ReadOptResultPagesFromText parses the text and hands the root to ReadOptResultPages, which
 * filters the pages and reads their texts. A page may be tied to the version of a file:
 * ParseFileRegion takes the condition apart, and RegionMatches asks the caller's
 * RegionVersionReader for the version and compares it through VersionInRegion. The order of the
 * elements is kept, which matters because the rotation and the chosen page are indices into the
 * list.
 */
#include "glidepad/opt_result_page.h"

#include "common/file_version_info.h"
#include "common/safe_path.h"
#include "common/text.h"

#include <tinyxml.h>

namespace {

// Strips blanks and tabs but not line breaks. Text of nothing but blanks must return early, since
// substr would throw on a start of npos.
std::wstring TrimBlanks(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return {};
    const size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

// A missing attribute and an empty one both come back as empty text; where the difference matters,
// as for a page's name, the element is asked directly.
std::wstring Attribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? rz::Utf8ToWide(value) : std::wstring();
}

// Falls back when the attribute is missing and also when it is not a number, so an "enable" of
// "yes" reads as the fallback 1 and leaves the item enabled.
int IntAttribute(const TiXmlElement& element, const char* name, int fallback) {
    int value = fallback;
    return element.QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : fallback;
}

// The link, the freed amount and the display time are not read here and keep the struct's
// defaults, 2000 ms for the display time.
OptResultInfo ReadText(const TiXmlElement& element) {
    OptResultInfo info;
    info.text = Attribute(element, "txt");
    info.buttonText = Attribute(element, "btntxt");
    info.command = Attribute(element, "cmd");
    info.textStyle = Attribute(element, "txtstyle");
    info.buttonTextStyle = Attribute(element, "btntxtstyle");
    info.buttonBackgroundStyle = Attribute(element, "btnbgstyle");
    info.icon = Attribute(element, "icon");
    info.type = IntAttribute(element, "type", 1);
    info.linkText = IntAttribute(element, "linktxt", 0);
    return info;
}

bool RegionMatches(const OptResultPage& page, const RegionVersionReader& versionOf) {
    if (!page.regionSet) return true;
    uint64_t version = 0;
    // With a region set, doubt drops the page: no reader, or a file whose version cannot be read,
    // counts as no match.
    if (!versionOf || !versionOf(page.regionFile, version)) return false;
    return VersionInRegion(version, page.regionLowest, page.regionHighest);
}

bool ReadFileVersion(const std::wstring& file, uint64_t& version) {
    const auto info = rz::FileVersionInfo::Create(file.c_str());
    if (!info || !info->GetFixedFileInfo()) return false;
    const VS_FIXEDFILEINFO* fixed = info->GetFixedFileInfo();
    version = uint64_t{fixed->dwFileVersionMS} << 32 | fixed->dwFileVersionLS;
    return true;
}

}  // namespace

// "a.dll:[1.0-2.0]" gives the file a.dll and the bounds 1.0 and 2.0. The brackets may be left out,
// and so may one bound: "a.dll:1.0-" has no upper limit. The split is at the first colon and the
// first dash after it. The page is written after all the checks, so a false return leaves it
// untouched.
bool ParseFileRegion(const std::wstring& attribute, OptResultPage& page) {
    const size_t colon = attribute.find(L':');
    if (colon == std::wstring::npos) return false;
    std::wstring range = TrimBlanks(attribute.substr(colon + 1));
    if (range.size() >= 2 && range.front() == L'[' && range.back() == L']') range = range.substr(1, range.size() - 2);
    const size_t dash = range.find(L'-');
    if (dash == std::wstring::npos) return false;
    const std::wstring lowest = TrimBlanks(range.substr(0, dash));
    const std::wstring highest = TrimBlanks(range.substr(dash + 1));
    if (lowest.empty() && highest.empty()) return false;
    page.regionFile = TrimBlanks(attribute.substr(0, colon));
    page.regionLowest = lowest;
    page.regionHighest = highest;
    page.regionSet = 1;
    return true;
}

bool VersionInRegion(uint64_t version, const std::wstring& lowest, const std::wstring& highest) {
    const uint64_t low = rz::FileVersionInfo::ParseVersion(lowest.c_str());
    const uint64_t high = rz::FileVersionInfo::ParseVersion(highest.c_str());
    // Must come before the bound tests: with a low of 5 and a high of 3 no version could pass both
    // of them. The bounds themselves belong to the range.
    if (low && high && low > high) return true;
    if (low && version < low) return false;
    if (high && version > high) return false;
    return true;
}

std::vector<OptResultPage> ReadOptResultPages(const TiXmlElement* root, const RegionVersionReader& versionOf) {
    std::vector<OptResultPage> pages;
    if (!root) return pages;
    // The walk starts at the first "page" child and then visits each following sibling element,
    // whatever its tag.
    for (const TiXmlElement* element = root->FirstChildElement("page"); element;
         element = element->NextSiblingElement()) {
        if (IntAttribute(*element, "enable", 1) == 0 || !element->Attribute("name")) continue;
        OptResultPage page;
        page.name = Attribute(*element, "name");
        page.random = IntAttribute(*element, "random", 0);
        page.typeCount = IntAttribute(*element, "typecount", 1);
        // The result is not needed: a missing or malformed region leaves regionSet at 0, and
        // RegionMatches then accepts the page everywhere.
        ParseFileRegion(Attribute(*element, "valid_file_region"), page);
        if (!RegionMatches(page, versionOf)) continue;
        for (const TiXmlElement* text = element->FirstChildElement(); text; text = text->NextSiblingElement()) {
            if (IntAttribute(*text, "enable", 1) != 0) page.texts.push_back(ReadText(*text));
        }
        // A page left with no texts still takes a place in the list; the chooser's TryPage refuses
        // it.
        pages.push_back(std::move(page));
    }
    return pages;
}

// `pages` is replaced on success alone, so a caller keeps its earlier list when the text is bad. A
// root without pages is a success with an empty list.
bool ReadOptResultPagesFromText(const std::string& xml, const RegionVersionReader& versionOf,
                                std::vector<OptResultPage>& pages) {
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error() || !document.RootElement()) return false;
    pages = ReadOptResultPages(document.RootElement(), versionOf);
    return true;
}

RegionVersionReader FileVersionReader(const std::wstring& baseDir) {
    // The folder is captured by value, so the reader may be kept longer than the argument it was
    // made from.
    return [baseDir](const std::wstring& file, uint64_t& version) {
        // The region comes from downloaded text: a file outside the folder counts as missing.
        const auto path = rz::ConfinePath(baseDir, file);
        return path && ReadFileVersion(*path, version);
    };
}

std::vector<OptResultPage> BuiltInOptResultPages() {
    auto text = [](int type, const wchar_t* body, const wchar_t* button, const wchar_t* command) {
        OptResultInfo info;
        info.type = type;
        info.text = body;
        info.buttonText = button;
        info.command = command;
        return info;
    };
    OptResultPage deep;
    deep.name = L"deepopttxt";
    deep.random = 1;
    deep.typeCount = 2;
    // Type 1 is for much freed memory and type 2 for little. The XXX stays in the text, as the
    // chooser fills that mark on the news page alone.
    deep.texts = {text(1, L"已释放XXX内存，还可以更爽！", L"深度加速", L"/deepopt"),
                  text(2, L"加速成功！还可以更爽~", L"深度加速", L"/deepopt")};
    OptResultPage normal;
    normal.name = L"normaltxt";
    // A nonzero value lets RandomPage draw the page; at 0 it could be reached by name or by the
    // rotation alone.
    normal.random = 1;
    normal.typeCount = 3;
    normal.texts = {text(1, L"加速成功！#释放了XXX内存哦！", L"", L""), text(2, kDefaultOptResultText, L"", L""),
                    text(3, L"飞一般的加速，#就是这么爽快！", L"", L"")};
    return {std::move(deep), std::move(normal)};
}

// A named page of speed-up result texts, as read from the result-text file or a skin's stream,
// and the built-in pages used when there is no file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "glidepad/opt_result_info.h"

class TiXmlElement;

struct OptResultPage {
    std::wstring name;
    int random = 0;
    int typeCount = 1;
    std::wstring regionFile;
    std::wstring regionLowest;
    std::wstring regionHighest;
    int regionSet = 0;
    std::vector<OptResultInfo> texts;
};

// The text shown when no page gives one.
inline constexpr wchar_t kDefaultOptResultText[] = L"咻~咻~咻~#电脑变快啦！";

// Fills the region of "file:[lowest-highest]"; false when it names no range.
bool ParseFileRegion(const std::wstring& attribute, OptResultPage& page);

// Whether a file of `version` lies in the range; a bound that reads as 0 is no bound and a
// reversed range matches everything.
[[nodiscard]] bool VersionInRegion(uint64_t version, const std::wstring& lowest, const std::wstring& highest);

// The version of the file a region names, or nothing when it has no version resource.
using RegionVersionReader = std::function<bool(const std::wstring& file, uint64_t& version)>;

// Reads the version of a region's file below `baseDir` (the host executable's folder).
[[nodiscard]] RegionVersionReader FileVersionReader(const std::wstring& baseDir);

// The pages below `root` ("config"), dropping disabled and nameless pages, disabled texts and
// pages whose region does not match.
[[nodiscard]] std::vector<OptResultPage> ReadOptResultPages(const TiXmlElement* root,
                                                            const RegionVersionReader& versionOf);

// Pages from a whole XML text; false when it does not parse.
bool ReadOptResultPagesFromText(const std::string& xml, const RegionVersionReader& versionOf,
                                std::vector<OptResultPage>& pages);

[[nodiscard]] std::vector<OptResultPage> BuiltInOptResultPages();

// The weather terms: the solar term or festival of a date with its text, link and picture, from
// the start-up weather package or from the pop channel's cloud rule, which the weather guide
// shows. Each caller loads its own table.
#pragma once

#include <map>
#include <string>

class VersionImportanceDoc;
namespace rz {
class ProductDataFolders;
}

struct KWeatherTerm {
    int type = 0;
    int islunar = 0;
    std::wstring name;
    std::wstring text;
    std::wstring link;
    std::wstring imgsrc;
    std::wstring imgsize;  // "width*height"
    std::wstring pos;      // "x,y"
    std::wstring channel;
    int isneedtest = 0;
    int aqi = 0;
};

struct KWeatherTermResult {
    int found = 0;
    // The cloud rule's ids, when the term came from its package.
    std::wstring id;
    std::wstring contentId;
    std::wstring ruleId;
    std::wstring folder;  // of the file the term came from, ending in a separator
    std::wstring name;
};

class KWeatherTerms {
public:
    // `moduleFolder` ends in a separator; by default the module's own folder. The cloud rule is
    // looked up in `channel`, by default the host product's pop channel folders.
    explicit KWeatherTerms(std::wstring moduleFolder = DefaultFolder(),
                           const rz::ProductDataFolders* channel = nullptr);

    [[nodiscard]] static std::wstring DefaultFolder();
    // Where the start-up weather package keeps its pictures and terms file.
    [[nodiscard]] std::wstring PackageFolder() const { return m_moduleFolder + L"data\\startup_weather_pop\\img\\"; }

    // Empties the table and loads it again.
    bool Reload();
    // Reads the terms file of the start-up package when this installation's try number is among
    // the switch list's "requestswitch" numbers of section "5", that of the cloud rule of scene 5
    // when it is among the "wlswitch" numbers, and with both the newer of the two; true when a
    // file was read.
    bool Load();
    // A copy of the term of exactly that date text.
    bool Find(const std::wstring& date, KWeatherTerm& term) const;
    bool GetTerm(const std::wstring& date, KWeatherTermResult& result) const;

    [[nodiscard]] size_t Size() const { return m_terms.size(); }
    [[nodiscard]] const std::wstring& Folder() const { return m_folder; }
    [[nodiscard]] int FromRule() const { return m_fromRule; }

private:
    void Parse(const VersionImportanceDoc& document);

    std::wstring m_moduleFolder;
    const rz::ProductDataFolders* m_channel;
    std::map<std::wstring, KWeatherTerm> m_terms;  // by date text
    std::wstring m_folder;
    int m_fromRule = 0;
    std::wstring m_ruleId;
    std::wstring m_ruleContentId;
    std::wstring m_ruleRuleId;
};

/*
 * Loads dated weather terms from an XML file and answers look-ups by date text. Load asks the
 * switch list which sources this try number may use, reads the start-up package's file and then
 * the cloud rule's into one document, and Parse fills m_terms from what the document ends up
 * holding. m_folder and the rule ids record which source that was, and GetTerm hands them out with
 * the term's name. Look-ups find nothing until Load has succeeded.
 */
#include "weather/weather_terms.h"

#include "common/module_path.h"
#include "common/pop/pop_content_rule.h"
#include "common/pop/pop_records.h"
#include "common/pop/switch_list.h"
#include "common/suite_language.h"
#include "common/text.h"
#include "common/win.h"

namespace {

constexpr wchar_t kTermsSection[] = L"5";
constexpr wchar_t kTermsFile[] = L"weatherterms.xml";
constexpr uint32_t kTermsScene = 5;

// The file's texts are in the system's code page, as the package server writes them.
std::wstring AnsiAttribute(const TiXmlElement& element, const char* name) {
    const char* text = element.Attribute(name);
    return text ? rz::CodePageToWide(text, CP_THREAD_ACP) : std::wstring();
}

int IntAttribute(const TiXmlElement& element, const char* name) {
    int value = 0;
    // `value` stays 0 when the attribute is missing or not a number.
    element.QueryIntAttribute(name, &value);
    return value;
}

}  // namespace

KWeatherTerms::KWeatherTerms(std::wstring moduleFolder, const rz::ProductDataFolders* channel)
    : m_moduleFolder(std::move(moduleFolder)), m_channel(channel) {}

std::wstring KWeatherTerms::DefaultFolder() { return rz::GetModuleDir(rz::GetCurrentModule()); }

bool KWeatherTerms::Reload() {
    // Load only adds to the table, so without clearing, the old term of a date would win over the
    // reloaded one.
    m_terms.clear();
    m_folder.clear();
    m_fromRule = 0;
    m_ruleId.clear();
    m_ruleContentId.clear();
    m_ruleRuleId.clear();
    return Load();
}

bool KWeatherTerms::Load() {
    KSwitchList switches;
    switches.Load(m_moduleFolder + L"ressrc\\chs\\kswitchlist.ini");
    const int tryNo = rz::GetTrovilTryNo();
    const bool fromCloud = switches.HasValue(kTermsSection, L"wlswitch", tryNo);
    const bool requested = switches.HasValue(kTermsSection, L"requestswitch", tryNo);
    if (!fromCloud && !requested) return false;

    PopContentRule rule = m_channel ? PopContentRule(*m_channel) : PopContentRule();
    // The rule is loaded only for a try number in "wlswitch"; a failed load leaves at most the
    // start-up package's file to read.
    const bool ruleOk = fromCloud && rule.Load(kTermsScene);
    const std::wstring packageFolder = PackageFolder();
    VersionImportanceDoc document;
    if (requested && document.ReadVersionImportance((packageFolder + kTermsFile).c_str())) m_folder = packageFolder;
    // The second read goes into the same document; only when it answers true do the folder and ids
    // move to the rule's package, so that they match the terms parsed below.
    if (ruleOk && document.ReadVersionImportance((rule.PackagePath() + kTermsFile).c_str())) {
        m_folder = rule.PackagePath();
        m_fromRule = 1;
        m_ruleId = rule.Id();
        m_ruleContentId = rule.ContentId();
        m_ruleRuleId = rule.RuleId();
    }
    if (!document.Document()) return false;
    Parse(document);
    return true;
}

void KWeatherTerms::Parse(const VersionImportanceDoc& document) {
    const TiXmlElement* root = document.Document() ? document.Document()->Document().RootElement() : nullptr;
    if (!root) return;
    for (const TiXmlElement* item = root->FirstChildElement("term"); item; item = item->NextSiblingElement("term")) {
        const std::wstring date = AnsiAttribute(*item, "date");
        if (date.empty()) continue;
        KWeatherTerm term;
        term.name = AnsiAttribute(*item, "name");
        term.text = AnsiAttribute(*item, "text");
        term.link = AnsiAttribute(*item, "link");
        term.type = IntAttribute(*item, "type");
        term.imgsrc = AnsiAttribute(*item, "imgsrc");
        term.imgsize = AnsiAttribute(*item, "imgsize");
        term.pos = AnsiAttribute(*item, "pos");
        term.islunar = IntAttribute(*item, "islunar");
        term.isneedtest = IntAttribute(*item, "isneedtest");
        term.channel = AnsiAttribute(*item, "channel");
        term.aqi = IntAttribute(*item, "aqi");
        // emplace ignores a date already in the table, so the first of two terms with one date
        // stays.
        m_terms.emplace(date, std::move(term));
    }
}

bool KWeatherTerms::Find(const std::wstring& date, KWeatherTerm& term) const {
    const auto found = m_terms.find(date);
    if (found == m_terms.end()) return false;
    term = found->second;
    return true;
}

bool KWeatherTerms::GetTerm(const std::wstring& date, KWeatherTermResult& result) const {
    KWeatherTerm term;
    if (!Find(date, term)) return false;
    result.found = 1;
    // The ids are written only for a rule's term, so a caller passes a fresh result; a reused one
    // would keep earlier ids.
    if (m_fromRule) {
        result.id = m_ruleId;
        result.contentId = m_ruleContentId;
        result.ruleId = m_ruleRuleId;
    }
    result.folder = m_folder;
    result.name = term.name;
    return true;
}

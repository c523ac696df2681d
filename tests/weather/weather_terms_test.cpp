#include "weather/weather_terms.h"
#include "common/module_path.h"
#include "common/product_data_folders.h"
#include "common/suite_language.h"
#include "common/text.h"
#include "common/win.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

using rz::test::ScratchFolder;

namespace {

// "立春" in the GBK code page.
constexpr char kGbkName[] = "\xC1\xA2\xB4\xBA";

class TermsFolder {
public:
    TermsFolder() : channel(folder / L"channel\\") {
        EXPECT_TRUE(rz::CreateDirectoryTree(folder / L"ressrc\\chs"));
        EXPECT_TRUE(rz::CreateDirectoryTree(folder / L"data\\startup_weather_pop\\img"));
    }
    void Switches(const std::string& text) const { folder.Put(L"ressrc\\chs\\kswitchlist.ini", text); }
    void Terms(const std::string& text) const { folder.Put(L"data\\startup_weather_pop\\img\\weatherterms.xml", text); }
    static std::string Requested() { return "[5]\r\nrequestswitch=" + std::to_string(rz::GetTrovilTryNo()) + "\r\n"; }
    static std::string Cloud() { return "[5]\r\nwlswitch=" + std::to_string(rz::GetTrovilTryNo()) + "\r\n"; }
    // The cloud rule of the terms' scene, its package at `data` below the channel's root.
    void Rule(const std::string& data) const {
        EXPECT_TRUE(rz::CreateDirectoryTree(folder / L"channel\\rule\\pkg"));
        folder.Put(L"channel\\vesko\\index.ini",
                   "[5]\r\ncontentid=4100\r\nruleid=88\r\ndata=" + data + "\r\nactivetime=0-0\r\n");
    }
    void RuleTerms(const std::string& text) const { folder.Put(L"channel\\rule\\pkg\\weatherterms.xml", text); }
    [[nodiscard]] KWeatherTerms Terms() const { return KWeatherTerms(folder.path(), &channel); }

    ScratchFolder folder;
    rz::ProductDataFolders channel;
};

}  // namespace

TEST(WeatherTerms, ReadsThePackagesTerms) {
    TermsFolder place;
    place.Switches(TermsFolder::Requested());
    place.Terms(std::string("<terms version=\"3\"><term date=\"2027-02-04\" name=\"") + kGbkName +
                "\" text=\"t\" link=\"https://example.invalid/\" type=\"1\" imgsize=\"40*30\" pos=\"5,6\" "
                "islunar=\"0\" isneedtest=\"1\" channel=\"c\" aqi=\"80\"/>"
                "<term date=\"2027-02-04\" name=\"second\"/>"
                "<term name=\"no date\"/><term date=\"\" name=\"empty date\"/>"
                "<other date=\"2027-02-05\" name=\"not a term\"/>"
                "<term date=\"2027-02-06\" name=\"x\" type=\"2\" islunar=\"1\"/></terms>");
    KWeatherTerms terms(place.folder.path());
    ASSERT_TRUE(terms.Load());
    EXPECT_EQ(terms.Size(), 2u);
    KWeatherTerm term;
    ASSERT_TRUE(terms.Find(L"2027-02-04", term));
    EXPECT_EQ(term.name, rz::CodePageToWide(kGbkName, CP_THREAD_ACP));
    EXPECT_NE(term.name, rz::Utf8ToWide(kGbkName));
    EXPECT_EQ(term.link, L"https://example.invalid/");
    EXPECT_EQ(term.imgsize, L"40*30");
    EXPECT_EQ(term.pos, L"5,6");
    EXPECT_EQ(term.isneedtest, 1);
    EXPECT_EQ(term.aqi, 80);
    EXPECT_EQ(term.channel, L"c");
    EXPECT_FALSE(terms.Find(L"2027-2-4", term));
    EXPECT_FALSE(terms.Find(L"2027-02-05", term));

    KWeatherTermResult result;
    ASSERT_TRUE(terms.GetTerm(L"2027-02-06", result));
    EXPECT_EQ(result.found, 1);
    EXPECT_EQ(result.name, L"x");
    EXPECT_EQ(result.folder, terms.PackageFolder());
    EXPECT_FALSE(terms.GetTerm(L"2027-02-07", result));
}

TEST(WeatherTerms, FindsNothingWithoutTheSwitchOrAFile) {
    const struct {
        const char* what;
        std::string switches;
        const char* terms;
    } cases[] = {
        {"try number not listed", "[5]\r\nrequestswitch=" + std::to_string(rz::GetTrovilTryNo() + 7) + "\r\n",
         "<terms><term date=\"2027-02-04\" name=\"a\"/></terms>"},
        {"only the cloud rule's switch", "[5]\r\nwlswitch=" + std::to_string(rz::GetTrovilTryNo()) + "\r\n",
         "<terms><term date=\"2027-02-04\" name=\"a\"/></terms>"},
        {"no switch list", "", "<terms><term date=\"2027-02-04\" name=\"a\"/></terms>"},
        {"no terms file", TermsFolder::Requested(), nullptr},
        {"damaged terms file", TermsFolder::Requested(), "<terms><term date=\"2027"},
    };
    for (const auto& c : cases) {
        TermsFolder place;
        if (!c.switches.empty()) place.Switches(c.switches);
        if (c.terms) place.Terms(c.terms);
        KWeatherTerms terms = place.Terms();
        EXPECT_FALSE(terms.Reload()) << c.what;
        EXPECT_EQ(terms.Size(), 0u) << c.what;
    }
}

TEST(WeatherTerms, TheCloudRulesPackageTakesOverWhenNewer) {
    const std::string both = "[5]\r\nwlswitch=" + std::to_string(rz::GetTrovilTryNo()) +
                             "\r\nrequestswitch=" + std::to_string(rz::GetTrovilTryNo()) + "\r\n";
    const struct {
        const char* what;
        std::string switches;
        const char* data;
        const char* package;  // version and importance of the start-up package's file; null: none
        const char* rule;     // of the rule's file
        bool loaded;
        bool fromRule;
    } cases[] = {
        {"cloud switch only", TermsFolder::Cloud(), "rule\\pkg", nullptr, "version=\"1\"", true, true},
        {"cloud switch, package ignored", TermsFolder::Cloud(), "rule\\pkg", "version=\"9\"", nullptr, false, false},
        {"both, rule newer", both, "rule\\pkg", "version=\"2\"", "version=\"3\"", true, true},
        {"both, rule more important", both, "rule\\pkg", "version=\"2\"", "version=\"2\" importance=\"1\"", true, true},
        {"both, rule as old", both, "rule\\pkg", "version=\"2\"", "version=\"2\"", true, false},
        {"both, no package file", both, "rule\\pkg", nullptr, "version=\"1\"", true, true},
        {"requested only, rule ignored", TermsFolder::Requested(), "rule\\pkg", "version=\"1\"", "version=\"5\"", true,
         false},
        {"rule leaves the channel", TermsFolder::Cloud(), "..\\channel\\rule\\pkg", nullptr, "version=\"1\"", false,
         false},
    };
    for (const auto& c : cases) {
        TermsFolder place;
        place.Switches(c.switches);
        place.Rule(c.data);
        if (c.package)
            place.Terms(std::string("<terms ") + c.package + "><term date=\"2027-02-04\" name=\"package\"/></terms>");
        if (c.rule)
            place.RuleTerms(std::string("<terms ") + c.rule + "><term date=\"2027-02-04\" name=\"rule\"/></terms>");
        KWeatherTerms terms = place.Terms();
        ASSERT_EQ(terms.Load(), c.loaded) << c.what;
        KWeatherTermResult result;
        ASSERT_EQ(terms.GetTerm(L"2027-02-04", result), c.loaded) << c.what;
        if (!c.loaded) continue;
        EXPECT_EQ(terms.FromRule(), c.fromRule ? 1 : 0) << c.what;
        EXPECT_EQ(result.name, c.fromRule ? L"rule" : L"package") << c.what;
        EXPECT_EQ(result.folder, c.fromRule ? place.folder / L"channel\\rule\\pkg\\" : terms.PackageFolder()) << c.what;
        EXPECT_EQ(result.id, c.fromRule ? L"5" : L"") << c.what;
        EXPECT_EQ(result.contentId, c.fromRule ? L"4100" : L"") << c.what;
        EXPECT_EQ(result.ruleId, c.fromRule ? L"88" : L"") << c.what;
    }
}

TEST(WeatherTerms, ShippedPackageHoldsTheYearsTerms) {
    KWeatherTerms terms(rz::test::SuiteFolder());
    if (rz::GetTrovilTryNo() != 0) GTEST_SKIP() << "the shipped switch list names try number 0";
    ASSERT_TRUE(terms.Load());
    KWeatherTerm term;
    EXPECT_TRUE(terms.Find(L"2027-02-06", term));  // the lunar new year
    EXPECT_TRUE(terms.Find(L"2027-12-22", term));  // the winter solstice
    EXPECT_EQ(term.type, 1);
}

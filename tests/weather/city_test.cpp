/*
 * Checks the city number table and the saved weather configuration against real files in scratch
 * folders. The table tests load a small XML tree, look places up by path and by number, and ask
 * the same questions through the bundle interface. The configuration tests change an object, then
 * read the folder back through a second object, so what they see has passed through the disk. Most
 * files are written by the tests themselves; one test reads the shipped table in the suite folder
 * and needs it to be there.
 */
#include "common/bundle.h"
#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "weather/city_number.h"
#include "weather/weather_config.h"

#include <gtest/gtest.h>

using rz::test::ScratchFolder;

namespace {

// The city "twice" under 北京 repeats the number of 深圳, so a lookup by number has two candidates and
// has to return the first in document order. 番禺 sits one level below 广州, which gives a path of
// three names to walk.
constexpr char kCities[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<root ver=\"7\" name=\"\" number=\"0\">"
    "<p name=\"广东\" en=\"GuangDong\" number=\"10128\">"
    "<c name=\"广州\" en=\"guangzhou\" number=\"101280101\"><d name=\"番禺\" number=\"101280102\"/></c>"
    "<c name=\"深圳\" en=\"shenzhen\" number=\"101280601\"/>"
    "</p>"
    "<p name=\"北京\" number=\"10101\"><c name=\"北京\" number=\"101010100\"/><c name=\"twice\" "
    "number=\"101280601\"/></p>"
    "</root>";

// The default "(none)" tells a key that is absent from one stored as an empty string, which
// several checks below rely on.
std::wstring Text(rz::IBundle& bundle, const wchar_t* key) { return bundle.GetString(key, L"(none)"); }

}  // namespace

TEST(CityNumber, WalksNamesAndNumbers) {
    ScratchFolder folder;
    KCityNumber table;
    EXPECT_EQ(table.LastResult(), KCityNumber::kNotLoaded);
    ASSERT_TRUE(table.Load(folder.Put(L"citys.xml", kCities), false));
    EXPECT_EQ(table.Version(), 7);

    // The walk goes down from the root one name at a time and passes over a name it does not find
    // among the children of the current node. 广东/佛山/广州 therefore still reaches 101280101, while
    // 广东/番禺 stays at 10128 because 番禺 is a child of 广州. 深圳 alone is no child of the root, so the
    // answer is the root's own "0", as it is for an empty path.
    const struct {
        const wchar_t* name;
        const wchar_t* number;
    } cases[] = {
        {L"广东/广州/番禺", L"101280102"},
        {L"广东//广州", L"101280101"},
        {L"广东/佛山/广州", L"101280101"},
        {L"广东/番禺", L"10128"},
        {L"", L"0"},
        {L"北京/北京", L"101010100"},
        {L"深圳", L"0"},
    };
    for (const auto& c : cases) EXPECT_EQ(table.GetCityNumber(c.name), c.number) << c.number;
    // The file spells the name "GuangDong"; the answer comes back in lower case.
    EXPECT_EQ(table.GetCityEn(L"广东"), L"guangdong");

    rz::KBundle in, out;
    in.PutString(L"#func#", L"GetCityByNumber");
    in.PutString(L"szNumber", L"101280601");
    ASSERT_TRUE(table.Navigate(&in, &out));
    EXPECT_EQ(Text(out, L"City"), L"广东/深圳");
    // An unknown number is still a successful call. The empty answer has to replace 广东/深圳, which
    // the same bundle holds from the call before.
    in.PutString(L"szNumber", L"404");
    ASSERT_TRUE(table.Navigate(&in, &out));
    EXPECT_EQ(Text(out, L"City"), L"");

    in.PutString(L"#func#", L"GetCityNumber");
    in.PutString(L"szCityFullName", L"北京/北京");
    ASSERT_TRUE(table.Navigate(&in, &out));
    EXPECT_EQ(Text(out, L"CityNumber"), L"101010100");

    in.PutString(L"#func#", L"GetAllCitys");
    ASSERT_TRUE(table.Navigate(&in, &out));
    KCityItem copy;
    // The tree is rebuilt from the bundle, so each parent pointer has to lead to the new nodes of
    // the copy and not to those of the table.
    copy.LoadFromBundle(out.GetBundle(L"City"));
    ASSERT_EQ(copy.children.size(), 2u);
    ASSERT_EQ(copy.children[0]->children.size(), 2u);
    EXPECT_EQ(copy.children[0]->children[0]->children[0]->num, L"101280102");
    EXPECT_EQ(copy.children[0]->children[0]->parent, copy.children[0].get());
    EXPECT_EQ(copy.children[1]->children[1]->name, L"twice");

    in.PutString(L"#func#", L"Unknown");
    EXPECT_FALSE(table.Navigate(&in, &out));
    EXPECT_FALSE(table.Navigate(nullptr, &out));
}

TEST(CityNumber, LoadsOnceUnlessForcedAndSurvivesDamagedFiles) {
    // A result of -2 is a marker of this list: any code but kLoaded will do, and the exact one is
    // not compared. Null bytes ask for the deeply nested text built in the loop.
    const struct {
        const char* what;
        const char* bytes;
        int result;
    } cases[] = {
        {"other root", "<cities ver=\"1\"><c name=\"a\"/></cities>", KCityNumber::kNoRootElement},
        {"cut off", "<root ver=\"1\"><c name=\"a\"", -2},
        {"empty", "", -2},
        {"too deep", nullptr, -2},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        std::string bytes = c.bytes ? c.bytes : "";
        if (!c.bytes) {
            // 5000 elements are opened and none is closed. The load has to give up on such depth
            // with an error and leave the root without children.
            bytes = "<root>";
            for (int i = 0; i < 5000; ++i) bytes += "<c>";
        }
        KCityNumber table;
        EXPECT_FALSE(table.Load(folder.Put(L"citys.xml", bytes), false)) << c.what;
        if (c.result != -2) {
            EXPECT_EQ(table.LastResult(), c.result) << c.what;
        }
        EXPECT_NE(table.LastResult(), KCityNumber::kLoaded) << c.what;
        EXPECT_TRUE(table.Root().children.empty()) << c.what;
    }

    ScratchFolder folder;
    KCityNumber table;
    const std::wstring path = folder.Put(L"citys.xml", kCities);
    ASSERT_TRUE(table.Load(path, false));
    // The file on disk now has one child instead of two. The plain load reports success yet keeps
    // the two it has, and the forced load then reads the new content.
    folder.Put(L"citys.xml", "<root><only name=\"x\" number=\"1\"/></root>");
    ASSERT_TRUE(table.Load(path, false));
    EXPECT_EQ(table.Root().children.size(), 2u);
    ASSERT_TRUE(table.Load(path, true));
    EXPECT_EQ(table.Root().children.size(), 1u);
    folder.Put(L"citys.xml", "broken");
    // An earlier good load does not hide the failure of a forced one.
    EXPECT_FALSE(table.Load(path, true));
}

TEST(CityNumber, ReadsFromAFolderOutsideTheCodePage) {
    ScratchFolder folder;
    // The folder name mixes East Asian, accented Latin and Cyrillic letters, so a path narrowed to
    // a Western code page on its way to the file would no longer match.
    const std::wstring sub = folder / L"天気\u00e9\u0416\\";
    ASSERT_TRUE(rz::CreateDirectoryTree(sub));
    KCityNumber table;
    ASSERT_TRUE(table.Load(folder.Put(L"天気\u00e9\u0416\\citys.xml", kCities), false));
    EXPECT_EQ(table.GetCityNumber(L"广东/深圳"), L"101280601");
}

TEST(CityNumber, ShippedTableHoldsTheSampleCities) {
    KCityNumber table;
    ASSERT_TRUE(table.Load(rz::test::SuiteFolder() + L"ressrc\\chs\\citys.xml", false));
    EXPECT_EQ(table.GetCityNumber(L"北京/北京"), L"101010100");
    EXPECT_EQ(table.GetCityNumber(L"上海/上海"), L"101020100");
}

TEST(WeatherConfig, KeepsFiveCitiesAndSavesEveryChange) {
    ScratchFolder folder;
    KWeatherConfig config(folder.path());
    // An empty located city must leave nothing in the user city file.
    config.SetLocateCity(L"");
    EXPECT_EQ(rz::test::ReadFileBytes(config.UserCityPath()), "");
    config.SetLocateCity(L"北京");
    // Six calls carry five different names: guangZHOU equals Guangzhou when case is ignored, and
    // the spelling added first stays.
    for (const wchar_t* city : {L"上海", L"Guangzhou", L"guangZHOU", L"深圳", L"杭州", L"成都"}) config.AddCity(city);
    EXPECT_EQ(config.GetUserCityList(), (std::vector<std::wstring>{L"上海", L"Guangzhou", L"深圳", L"杭州", L"成都"}));
    // None of the listed cities has been chosen yet, and the located city is the answer although
    // the list does not hold it.
    EXPECT_EQ(config.GetCurrentCity(), L"北京");
    EXPECT_EQ(config.RemoveCity(L"GUANGZHOU"), 0);
    // Names are compared as text, so 广州 does not stand for Guangzhou; -1 means nothing was
    // removed.
    EXPECT_EQ(config.RemoveCity(L"广州"), -1);

    rz::KBundle in, out;
    in.PutString(L"#func#", L"SetCurrentCity");
    in.PutString(L"City", L"杭州");
    EXPECT_EQ(config.Navigate(&in, &out), 0);
    // Here 0 is success and -1 failure, unlike the table's Navigate, whose result is tested as
    // true or false.
    EXPECT_EQ(config.Navigate(&in, nullptr), -1);

    // No save is called above, so whatever this second object finds was written by the changes
    // themselves. Five cities less the removed Guangzhou leave four, under the keys "0" to "3".
    KWeatherConfig again(folder.path());
    again.Load();
    in.PutString(L"#func#", L"GetUserAddCityList");
    ASSERT_EQ(again.Navigate(&in, &out), 0);
    EXPECT_EQ(out.GetInt(L"count", -1), 4);
    EXPECT_EQ(Text(out, L"0"), L"上海");
    EXPECT_EQ(Text(out, L"3"), L"成都");
    in.PutString(L"#func#", L"GetCurrentCity");
    again.Navigate(&in, &out);
    EXPECT_EQ(Text(out, L"City"), L"杭州");
    in.PutString(L"#func#", L"GetLocateCity");
    again.Navigate(&in, &out);
    EXPECT_EQ(Text(out, L"City"), L"北京");
}

TEST(WeatherConfig, LocatedCityStartsAnEmptyList) {
    ScratchFolder folder;
    KWeatherConfig config(folder.path());
    rz::KBundle in, out;
    in.PutString(L"#func#", L"SetLocateCity");
    in.PutString(L"City", L"成都");
    // Locating a city while the list is empty also puts it in the list. The second call finds 成都
    // there and changes the located city alone.
    config.Navigate(&in, &out);
    EXPECT_EQ(config.GetUserCityList(), std::vector<std::wstring>{L"成都"});
    config.SetLocateCity(L"杭州");
    EXPECT_EQ(config.GetUserCityList(), std::vector<std::wstring>{L"成都"});
    EXPECT_EQ(config.GetLocateCity(), L"杭州");
}

TEST(WeatherConfig, MigratesTheOlderFileOnceSaved) {
    ScratchFolder folder;
    KIniFile old;
    old.SetString(L"common", L"locatecity", L"北京");
    old.SetInt(L"common", L"count", 9);
    // Of the nine names the empty one and the second "a" are dropped, which leaves seven. Entries
    // 3 ("c") and 5 ("d") are both marked current, and the later mark wins.
    const wchar_t* names[] = {L"a", L"b", L"", L"c", L"a", L"d", L"e", L"f", L"g"};
    for (int i = 0; i < 9; ++i) {
        const std::wstring section = L"city" + std::to_wstring(i);
        old.SetString(section, L"name", names[i]);
        old.SetInt(section, L"current", i == 3 || i == 5 ? 1 : 0);
    }
    KWeatherConfig config(folder.path());
    EXPECT_EQ(config.MigrateOldUserCity(), -1);
    ASSERT_TRUE(old.SaveFile(config.OldUserCityPath().c_str(), rz::ini::kIniUtf16));

    // A save that fails keeps the older file.
    ASSERT_TRUE(CreateDirectoryW(config.UserCityPath().c_str(), nullptr));
    // A folder occupies the path of the new file, so it cannot be written. The result is still 0:
    // it does not tell whether the save worked, only the older file's survival does.
    EXPECT_EQ(config.MigrateOldUserCity(), 0);
    EXPECT_TRUE(rz::FileExists(config.OldUserCityPath()));
    RemoveDirectoryW(config.UserCityPath().c_str());

    // A new object starts without the cities the first one has already taken into memory.
    KWeatherConfig fresh(folder.path());
    EXPECT_EQ(fresh.MigrateOldUserCity(), 0);
    EXPECT_FALSE(rz::FileExists(config.OldUserCityPath()));
    const std::vector<std::wstring> seven{L"a", L"b", L"c", L"d", L"e", L"f", L"g"};
    EXPECT_EQ(fresh.GetUserCityList(), seven);
    EXPECT_EQ(fresh.GetCurrentCity(), L"d");
    // Migration may bring in more than five cities. Adding one more then drops the oldest, "a",
    // and the list stays at seven.
    fresh.AddCity(L"h");
    EXPECT_EQ(fresh.GetUserCityList(), (std::vector<std::wstring>{L"b", L"c", L"d", L"e", L"f", L"g", L"h"}));
}

TEST(WeatherConfig, CapsDamagedCounts) {
    ScratchFolder folder;
    KIniFile ini;
    // Both counts promise about two billion entries while one city section exists. Reading has to
    // stop long before the stated count and still return the city that is there.
    ini.SetString(L"common", L"count", L"2147483647");
    ini.SetString(L"city0", L"name", L"a");
    ini.SetString(L"carecitys", L"count", L"2000000000");
    KWeatherConfig config(folder.path());
    ASSERT_TRUE(ini.SaveFile(config.UserCityPath().c_str(), rz::ini::kIniUtf16));
    config.Load();
    EXPECT_EQ(config.GetUserCityList(), std::vector<std::wstring>{L"a"});
    ASSERT_TRUE(ini.SaveFile(config.OldUserCityPath().c_str(), rz::ini::kIniUtf16));
    EXPECT_EQ(config.MigrateOldUserCity(), 0);
}

#include "common/event.h"
#include "common/module_path.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "weather/startup_weather_package.h"
#include "weather/weather_band_installer.h"
#include "weather/weather_tip_settings.h"

#include <gtest/gtest.h>
#include <zip.h>
// After zip.h, whose types it uses.
#include <iowin32.h>

#include <map>
#include <optional>
#include <vector>

using rz::test::ReadFileBytes;
using rz::test::ScratchFolder;

namespace {

struct ZipItem {
    std::string name;
    std::string data;
    bool damaged = false;  // stored with a checksum that does not match its data
};

std::string ZipBytes(const std::vector<ZipItem>& items) {
    ScratchFolder temp;
    const std::wstring path = temp / L"archive.zip";
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    zipFile zip = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
    EXPECT_NE(zip, nullptr);
    for (const auto& item : items) {
        EXPECT_EQ(zipOpenNewFileInZip2(zip, item.name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                       item.damaged ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, item.damaged ? 1 : 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, item.data.data(), unsigned(item.data.size()));
        if (item.damaged) {
            zipCloseFileInZipRaw(zip, item.data.size(), 0x12345678);
        } else {
            zipCloseFileInZip(zip);
        }
    }
    zipClose(zip, nullptr);
    return ReadFileBytes(path);
}

std::string IndexZip(const std::string& popswitch, const std::string& md5) {
    return ZipBytes({{"index.ini", "[file]\r\npopswitch=" + popswitch + "\r\nMD5=" + md5 + "\r\n"}});
}

// The pop download server: the files it holds by name, and the addresses asked for.
struct FakeServer {
    std::map<std::wstring, std::string> files;
    std::vector<std::wstring> asked;

    StartupWeatherPackageSource Source(const std::wstring& moduleFolder) {
        return {moduleFolder, L"http://pop.example.invalid/",
                [this](const std::wstring& url, const std::wstring& path) {
                    asked.push_back(url);
                    const std::wstring prefix = L"http://pop.example.invalid/startup_weather_pop/";
                    if (url.rfind(prefix, 0) != 0) return false;
                    const auto found = files.find(url.substr(prefix.size()));
                    return found != files.end() && rz::test::WriteFileBytes(path, found->second);
                }};
    }
};

// The installed package's setting, removed again at the end.
struct InstalledSetting {
    rz::test::RegistryScratch registry;
    std::wstring value = std::wstring(rz::kOperationValuePrefix) + kStartupWeatherPackageSetting;

    InstalledSetting() { registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, value); }
    bool Set(const std::wstring& md5) {
        return registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, value, md5);
    }
    std::wstring Get() const {
        std::wstring md5;
        rz::ReadOperationValue(kStartupWeatherPackageSetting, md5);
        return md5;
    }
};

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

TEST(StartupWeatherPackage, FetchesAndUnpacksTheIndex) {
    ScratchFolder module;
    FakeServer server;
    server.files[L"index.zip"] = IndexZip("1", "P1");
    ASSERT_TRUE(DownloadStartupWeatherPackage(server.Source(module.path())));
    ASSERT_EQ(server.asked.size(), 1u);
    EXPECT_EQ(server.asked[0], L"http://pop.example.invalid/startup_weather_pop/index.zip");
    EXPECT_NE(ReadFileBytes(module / L"data\\startup_weather_pop\\index.ini").find("MD5=P1"), std::string::npos);
    EXPECT_FALSE(Exists(module / L"data\\startup_weather_pop\\index.zip"));

    // Without a server address nothing is asked for; an index that fails leaves the last one.
    StartupWeatherPackageSource silent = server.Source(module.path());
    silent.server.clear();
    EXPECT_FALSE(DownloadStartupWeatherPackage(silent));
    EXPECT_EQ(server.asked.size(), 1u);
    for (const std::string& damaged :
         {std::string("not a zip"), std::string(), ZipBytes({{"index.ini", "[file]\r\npopswitch=0\r\n", true}}),
          ZipBytes({{"..\\index.ini", "[file]\r\npopswitch=0\r\n"}})}) {
        server.files[L"index.zip"] = damaged;
        EXPECT_FALSE(DownloadStartupWeatherPackage(server.Source(module.path())));
        EXPECT_NE(ReadFileBytes(module / L"data\\startup_weather_pop\\index.ini").find("MD5=P1"), std::string::npos);
        EXPECT_FALSE(Exists(module / L"data\\index.ini"));
    }
    server.files.clear();
    EXPECT_FALSE(DownloadStartupWeatherPackage(server.Source(module.path())));
}

TEST(StartupWeatherPackage, InstallsOnlyANewSafelyNamedPackage) {
    const struct {
        const char* what;
        const char* popswitch;
        const char* md5;
        bool fetched;
        bool installed;
    } cases[] = {
        {"new", "1", "9e107d9d372bb6826bd81d3542a419d6", true, true},
        {"new with - and _", "2", "pkg-2025_06", true, true},
        {"switched off", "0", "P2", false, false},
        {"no switch", "", "P2", false, false},
        {"installed already", "1", "OLD", false, false},
        {"other case is new", "1", "old", true, true},
        {"no name", "1", "", false, false},
        {"steps up", "1", "..\\..\\ressrc\\chs\\citys", false, false},
        {"slash", "1", "a/b", false, false},
        {"dot", "1", "P2.exe", false, false},
        {"blank", "1", "P 2", false, false},
        {"query", "1", "P2?x=1", false, false},
        {"wide letters", "1", "包裹", false, false},
        {"not on the server", "1", "MISSING", true, false},
    };
    for (const auto& c : cases) {
        ScratchFolder module;
        InstalledSetting setting;
        ASSERT_TRUE(setting.Set(L"OLD"));
        FakeServer server;
        const std::wstring md5 = rz::Utf8ToWide(c.md5);
        if (md5 != L"MISSING")
            server.files[md5 + L".zip"] = ZipBytes({{"weatherterms.xml", "new"}, {"pic/a.png", "A"}});
        server.files[L"index.zip"] = IndexZip(c.popswitch, c.md5);
        ASSERT_TRUE(DownloadStartupWeatherPackage(server.Source(module.path()))) << c.what;

        EXPECT_EQ(CheckStartupWeatherPackage(server.Source(module.path())), c.installed) << c.what;
        EXPECT_EQ(server.asked.size(), c.fetched ? 2u : 1u) << c.what;
        if (c.fetched) {
            EXPECT_EQ(server.asked[1], L"http://pop.example.invalid/startup_weather_pop/" + md5 + L".zip");
        }
        EXPECT_EQ(setting.Get(), c.installed ? md5 : L"OLD") << c.what;
        const std::wstring img = module / L"data\\startup_weather_pop\\img\\";
        EXPECT_EQ(ReadFileBytes(img + L"weatherterms.xml"), c.installed ? "new" : "") << c.what;
        EXPECT_EQ(ReadFileBytes(img + L"pic\\a.png"), c.installed ? "A" : "") << c.what;
        EXPECT_FALSE(Exists(module / (L"data\\startup_weather_pop\\" + md5 + L".zip"))) << c.what;
    }
}

TEST(StartupWeatherPackage, LooksForThePackageOnlyAfterAFreshIndex) {
    ScratchFolder module;
    InstalledSetting setting;
    ASSERT_TRUE(setting.Set(L"OLD"));
    FakeServer server;
    server.files[L"index.zip"] = IndexZip("1", "P2");
    server.files[L"P2.zip"] = ZipBytes({{"weatherterms.xml", "two"}});
    ASSERT_TRUE(RefreshStartupWeatherPackage(server.Source(module.path())));
    EXPECT_EQ(setting.Get(), L"P2");

    // The index on disk offers a package the server now holds, but no fresh index arrives: the
    // package is not asked for.
    ASSERT_TRUE(setting.Set(L"OLD"));
    server.files.erase(L"index.zip");
    server.asked.clear();
    EXPECT_FALSE(RefreshStartupWeatherPackage(server.Source(module.path())));
    ASSERT_EQ(server.asked.size(), 1u);
    EXPECT_EQ(server.asked[0], L"http://pop.example.invalid/startup_weather_pop/index.zip");
    EXPECT_EQ(setting.Get(), L"OLD");
}

TEST(StartupWeatherPackage, ADamagedPackageLeavesThePreviousOne) {
    const struct {
        const char* what;
        std::string zip;
    } cases[] = {
        {"not a zip", "PK but not really"},
        {"empty", ""},
        {"damaged item", ZipBytes({{"pic/a.png", "B"}, {"weatherterms.xml", "broken", true}})},
        {"item leaves the folder", ZipBytes({{"weatherterms.xml", "new"}, {"../../escaped.txt", "x"}})},
        {"absolute item", ZipBytes({{"pic/a.png", "B"}, {"C:/escaped.txt", "x"}})},
    };
    for (const auto& c : cases) {
        ScratchFolder module;
        InstalledSetting setting;
        ASSERT_TRUE(setting.Set(L"OLD"));
        const std::wstring img = module / L"data\\startup_weather_pop\\img\\";
        rz::CreateDirectoryTree(img + L"pic");
        ASSERT_TRUE(rz::test::WriteFileBytes(img + L"weatherterms.xml", "old"));
        ASSERT_TRUE(rz::test::WriteFileBytes(img + L"pic\\a.png", "A"));
        FakeServer server;
        server.files[L"index.zip"] = IndexZip("1", "NEW");
        server.files[L"NEW.zip"] = c.zip;
        ASSERT_TRUE(DownloadStartupWeatherPackage(server.Source(module.path())));

        EXPECT_FALSE(CheckStartupWeatherPackage(server.Source(module.path()))) << c.what;
        EXPECT_EQ(setting.Get(), L"OLD") << c.what;
        EXPECT_EQ(ReadFileBytes(img + L"weatherterms.xml"), "old") << c.what;
        EXPECT_EQ(ReadFileBytes(img + L"pic\\a.png"), "A") << c.what;
        EXPECT_FALSE(Exists(module / L"data\\startup_weather_pop\\NEW.zip")) << c.what;
        EXPECT_FALSE(Exists(module / L"data\\startup_weather_pop\\img.unpack")) << c.what;
        EXPECT_FALSE(Exists(module / L"data\\escaped.txt")) << c.what;
        EXPECT_FALSE(Exists(module / L"data\\startup_weather_pop\\escaped.txt")) << c.what;

        // The next check fetches it again.
        server.files[L"NEW.zip"] = ZipBytes({{"weatherterms.xml", "new"}});
        EXPECT_TRUE(CheckStartupWeatherPackage(server.Source(module.path()))) << c.what;
        EXPECT_EQ(ReadFileBytes(img + L"weatherterms.xml"), "new") << c.what;
        EXPECT_EQ(ReadFileBytes(img + L"pic\\a.png"), "A") << "files the package does not hold stay";
        EXPECT_EQ(setting.Get(), L"NEW") << c.what;
    }
}

TEST(WeatherTipSettings, ReadsEachCallWithDefaults) {
    ScratchFolder folder;
    const std::wstring path = folder / L"glidepadtipcfg.ini";
    EXPECT_EQ(GetStartupWeatherShowTime(path), 120);
    EXPECT_EQ(GetWarningAutoHideShowTime(path), 120);
    EXPECT_EQ(GetStartupWeatherBtnText(path), L"一周天气");

    const std::wstring text =
        L"\xFEFF[startupweather]\r\nshowtime=30\r\nbtntext=七日天气\r\n[warningautohide]\r\nshowtime=45\r\n";
    ASSERT_TRUE(rz::test::WriteFileBytes(
        path, std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t))));
    EXPECT_EQ(GetStartupWeatherShowTime(path), 30);
    EXPECT_EQ(GetWarningAutoHideShowTime(path), 45);
    EXPECT_EQ(GetStartupWeatherBtnText(path), L"七日天气");
}

TEST(WeatherBandInstaller, CrashRecordCountsOnlyTodayOnA32BitSystem) {
    const rz::time::KTime today(2025, 6, 9, 14, 0, 0);
    const struct {
        int bitness;
        std::optional<std::wstring> record;
        bool crashed;
    } cases[] = {
        {1, L"20250609", true},   {1, L"20250608", false}, {1, L"2025069", false},
        {1, std::nullopt, false}, {1, L"", false},         {2, L"20250609", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBandCrashDay(c.bitness, c.record, today), c.crashed) << c.bitness << " " << c.record.value_or(L"-");
}

TEST(WeatherBandInstaller, StartsThePanelProgramInInstallMode) {
    EXPECT_FALSE(IsWeatherPanelInstallRunning());
    {
        rz::KEvent marker;
        ASSERT_TRUE(marker.Create(kWeatherPanelInstallEvent, true));
        EXPECT_TRUE(IsWeatherPanelInstallRunning());
    }
    EXPECT_FALSE(IsWeatherPanelInstallRunning());

    ScratchFolder module;
    EXPECT_FALSE(LaunchWeatherPanelInstall(7, module.path())) << "no panel program";
    ASSERT_TRUE(rz::test::PlaceRecordingProgram(module / L"sepolin.exe"));
    ASSERT_TRUE(LaunchWeatherPanelInstall(7, module.path()));
    const auto lines = rz::test::WaitForRecordedLines(module.path(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/weatherpanel:install /src:7"), std::string::npos) << lines[0];
}

#include "common/launch/env_path.h"
#include "common/module_path.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/product_call/delay_download_item.h"
#include "common/product_call/product_call_mgr.h"
#include "common/product_call/product_reports.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "support/recorded_programs.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "telvo/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace rz;

namespace {

// A module folder of its own: the product table, the download-and-install library and its
// packages, registered as the suite's folder.
class ProductCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", m_folder.path()));
        ASSERT_TRUE(CreateDirectoryTree(m_folder / L"ressrc\\chs"));
    }

    [[nodiscard]] const std::wstring& Folder() const { return m_folder.path(); }
    void WriteTable(const std::string& text) const {
        ASSERT_TRUE(test::WriteFileBytes(m_folder / kDelayDownloaderFile, text));
    }
    void WriteChannels(const std::string& text) const {
        ASSERT_TRUE(test::WriteFileBytes(m_folder / kTrovilChannelFile, text));
    }
    void AddLibrary() const {
        ASSERT_TRUE(
            ::CopyFileW((test::SuiteFolder() + L"rudvick.dll").c_str(), (m_folder / L"rudvick.dll").c_str(), FALSE));
    }
    // A package of the library, named by a download index.
    void AddPackage(const std::wstring& index, const std::wstring& program) const {
        const std::wstring package = m_folder / (L"rudvick_packages\\" + index + L"\\");
        ASSERT_TRUE(test::PlaceRecordingProgram(package + program));
        ASSERT_TRUE(CreateDirectoryTree(package + L"data"));
        ASSERT_TRUE(test::WriteFileBytes(package + L"data\\product.ini", "[product]\r\n"));
    }
    [[nodiscard]] std::string Recorded(const std::wstring& program, const std::wstring& parameters) const {
        return WideToUtf8(L"\"" + m_folder / program + L"\" " + parameters);
    }

    test::ScratchFolder m_folder;
    test::RegistryScratch m_registry;
};

// Hears the download's finished notice.
struct UpdateListener {
    rz::UniqueHandle heard{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::wstring name, msg;
    int32_t OnEvent(const wchar_t*, pellix::IParamBag* params, int32_t) {
        name = params->GetString(L"name", L"");
        msg = params->GetString(L"msg", L"");
        ::SetEvent(heard.get());
        return 0;
    }
};

}  // namespace

TEST(ProductCall, SplitsTheModuleList) {
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> modules;
    } cases[] = {
        {L"", {}},
        {L" , ,", {}},
        {L"a.exe", {L"a.exe"}},
        {L" a.exe ,, bin\\b.dll ,", {L"a.exe", L"bin\\b.dll"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitModuleList(c.text), c.modules) << c.text;
    EXPECT_EQ(DownloadModeOf(1), 1);
    EXPECT_EQ(DownloadModeOf(2), 2);
    EXPECT_EQ(DownloadModeOf(3), 0);
    EXPECT_EQ(DownloadModeOf(-1), 0);
}

TEST_F(ProductCallTest, ReadsTheProductAndItsChannelFolder) {
    KDelayDownloadItem item;
    item.Load(L"Product_Tool", Folder());
    EXPECT_FALSE(item.hasIndex) << "no table";
    EXPECT_EQ(item.installFolder, Folder());

    WriteTable(
        "[Product_Tool]\r\nindex=ToolIdx\r\nsubindex=2\r\nmainexe=tool.exe\r\nskin=blue\r\nmodules= tool.exe, data\\a "
        ",\r\n"
        "[Product_Other]\r\nindex=other\r\n[Product_Empty]\r\nmainexe=x.exe\r\n");
    item.Load(L"Product_Tool", Folder());
    EXPECT_TRUE(item.hasIndex);
    EXPECT_EQ(item.index, L"ToolIdx");
    EXPECT_EQ(item.subindex, L"2");
    EXPECT_EQ(item.mainexe, L"tool.exe");
    EXPECT_EQ(item.skin, L"blue");
    EXPECT_EQ(item.modules, (std::vector<std::wstring>{L"tool.exe", L"data\\a"}));
    EXPECT_EQ(item.installFolder, Folder());
    item.Load(L"Product_Empty", Folder());
    EXPECT_FALSE(item.hasIndex);
    item.Load(L"Product_Missing", Folder());
    EXPECT_FALSE(item.hasIndex);

    // The first channel whose index matches without case decides; a folder that cannot be made
    // is ignored.
    const std::wstring own = Folder() + L"own place";
    const std::string channels =
        "[common]\r\nChannelCount=3\r\n"
        "[Channel0]\r\nIndexName=other\r\nUseSelfDefineInstallPath=1\r\n"
        "SelfDefineInstallPath=" +
        WideToUtf8(Folder()) +
        "wrong\r\n"
        "[Channel1]\r\nIndexName=TOOLIDX\r\nUseSelfDefineInstallPath=1\r\n"
        "SelfDefineInstallPath=" +
        WideToUtf8(own) +
        "\r\n"
        "[Channel2]\r\nIndexName=toolidx\r\nUseSelfDefineInstallPath=1\r\n"
        "SelfDefineInstallPath=" +
        WideToUtf8(Folder()) + "later\r\n";
    WriteChannels(channels);
    item.Load(L"Product_Tool", Folder());
    EXPECT_EQ(item.installFolder, own + L"\\");
    EXPECT_TRUE(::GetFileAttributesW(own.c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    WriteChannels(
        "[common]\r\nChannelCount=1\r\n[Channel0]\r\nIndexName=toolidx\r\nUseSelfDefineInstallPath=1\r\n"
        "SelfDefineInstallPath=" +
        WideToUtf8(Folder()) + "bad<name>\r\n");
    item.Load(L"Product_Tool", Folder());
    EXPECT_EQ(item.installFolder, Folder());
}

TEST_F(ProductCallTest, InstallsFromThePackageAndStartsTheProduct) {
    WriteTable("[Product_Tool]\r\nindex=tool\r\nmainexe=tool.exe\r\nmodules=tool.exe,data\\product.ini\r\n");
    AddLibrary();
    AddPackage(L"tool", L"tool.exe");

    KProductCallMgr manager(Folder());
    const std::wstring parameters = L"/from:7 /name:\"a b\" -quiet";
    EXPECT_EQ(manager.CallProduct(L"Product_Tool", L"Tool", 1, parameters.c_str(), nullptr), 0);
    EXPECT_NE(manager.LastTaskId(), suite::kNoTask) << "installed through the library";
    auto lines = test::WaitForRecordedLines(Folder(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], Recorded(L"tool.exe", parameters));
    EXPECT_TRUE(test::ReadFileBytes(Folder() + L"data\\product.ini").starts_with("[product]"));

    // Installed now: started at once, with the suite's folder on the search path once.
    EXPECT_EQ(manager.CallProduct(L"Product_Tool", nullptr, 0, L"/again", nullptr), 0);
    EXPECT_EQ(manager.LastTaskId(), suite::kNoTask);
    lines = test::WaitForRecordedLines(Folder(), 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], Recorded(L"tool.exe", L"/again"));
    wchar_t path[32767] = {};
    ASSERT_GT(::GetEnvironmentVariableW(L"Path", path, 32767), 0u);
    const auto entries = SplitPathList(path);
    EXPECT_EQ(entries.front(), Folder());
    EXPECT_EQ(std::count(entries.begin(), entries.end(), Folder()), 1);
    manager.Uninit();
}

TEST_F(ProductCallTest, AnswersWhyAProductDidNotStart) {
    WriteTable(
        "[Product_Direct]\r\nindex=direct\r\nmainexe=direct.exe\r\n"
        "[Product_Gone]\r\nindex=gone\r\nmainexe=gone.exe\r\n"
        "[Product_Unknown]\r\nindex=nopackage\r\nmainexe=u.exe\r\nmodules=u.exe\r\n"
        "[Product_NoIndex]\r\nmainexe=direct.exe\r\n"
        "[Product_Wenvolk]\r\nindex=wrong\r\nmainexe=wen.exe\r\nmodules=wen.exe\r\n");
    ASSERT_TRUE(test::PlaceRecordingProgram(Folder() + L"direct.exe"));

    {
        // Without the library nothing can be installed.
        KProductCallMgr manager(Folder());
        EXPECT_EQ(manager.CallProduct(L"Product_Unknown", L"U", 0, L"", nullptr),
                  KProductCallMgr::kCallDownloadRefused);
    }
    AddLibrary();
    AddPackage(L"indexzorcom", L"wen.exe");
    KProductCallMgr manager(Folder());
    const struct {
        const wchar_t* key;
        const wchar_t* parameters;
        const wchar_t* exeOverride;
        int result;
    } cases[] = {
        {nullptr, L"", nullptr, KProductCallMgr::kCallNoProductKey},
        {L"", L"", nullptr, KProductCallMgr::kCallNoProductKey},
        {L"Product_NoIndex", L"", nullptr, KProductCallMgr::kCallNoIndex},
        {L"Product_Missing", L"", nullptr, KProductCallMgr::kCallNoIndex},
        {L"Product_Gone", L"", nullptr, KProductCallMgr::kCallRunFailed},
        {L"Product_Direct", L"/noruntool", nullptr, KProductCallMgr::kCallRunFailed},
        {L"Product_Gone", L"/first", L"direct.exe", KProductCallMgr::kCallStarted},
        {L"Product_Unknown", L"", nullptr, KProductCallMgr::kCallDownloadRefused},
        {L"Product_Wenvolk", L"/second", nullptr, KProductCallMgr::kCallStarted},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager.CallProduct(c.key, L"name", 0, c.parameters, c.exeOverride), c.result)
            << (c.key ? c.key : L"(null)") << L" " << c.parameters;
    }
    // The override starts the program of another name; the fixed index installs the package.
    auto lines = test::WaitForRecordedLines(Folder(), 2);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{Recorded(L"direct.exe", L"/first"), Recorded(L"wen.exe", L"/second")}));

    // Torn down while a download may still run: the library's thread ends before it is freed.
    AddPackage(L"late", L"late.exe");
    WriteTable("[Product_Late]\r\nindex=late\r\nmainexe=late.exe\r\nmodules=late.exe\r\n");
    KProductCallMgr late(Folder());
    EXPECT_EQ(late.CallProduct(L"Product_Late", nullptr, 0, L"", nullptr), KProductCallMgr::kCallStarted);
    late.Uninit();
    late.Uninit();
}

TEST_F(ProductCallTest, TellsTheAskingProgramThatTheDownloadFinished) {
    // The messaging library of the target's suite, as the module would have found it.
    ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
    UpdateListener listener;
    ASSERT_TRUE(SubscribeIpcEvent(L"UpdateFileResult", &listener, &UpdateListener::OnEvent));
    WriteTable("[Product_Tool]\r\nindex=tool\r\nmainexe=tool.exe\r\nmodules=tool.exe\r\n");
    AddLibrary();
    AddPackage(L"tool", L"tool.exe");

    KProductCallMgr manager(Folder());
    EXPECT_EQ(manager.CallProduct(L"Product_Tool", L"Tool", 0, L"/msgsender:self /noruntool", nullptr), 0);
    ASSERT_EQ(::WaitForSingleObject(listener.heard.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(listener.name, L"downloader");
    EXPECT_EQ(listener.msg, L"finish");
    manager.Uninit();
    UnsubscribeIpcEvent(L"UpdateFileResult", &listener, &UpdateListener::OnEvent);
    EXPECT_TRUE(test::ReadFileBytes(Folder() + L"command_lines.txt").empty()) << "told not to run";
}

TEST(ProductCall, TheSuiteListsTheBallsProducts) {
    // The ball's launchers name these products; the library's packages hold those it installs.
    const struct {
        const wchar_t* key;
        const wchar_t* program;
        bool packaged;
    } products[] = {
        {L"Product_KVornPell", L"Tessamor.exe", true},
        {L"Product_Merrowin", L"Sepolin.exe", false},
        {L"Product_Quenlow", L"Quenlow.exe", true},
        {L"Product_Pimvale", L"pimvale_0_1.exe", true},
    };
    for (const auto& c : products) {
        KDelayDownloadItem item;
        item.Load(c.key, test::SuiteFolder());
        EXPECT_TRUE(item.hasIndex) << c.key;
        EXPECT_EQ(item.modules, (std::vector<std::wstring>{c.program})) << c.key;
        if (c.packaged) {
            EXPECT_TRUE(FileExists(test::SuiteFolder() + L"rudvick_packages\\" + item.index + L"\\" + c.program))
                << c.key;
        }
    }
    KDelayDownloadItem organiser;
    organiser.Load(L"Product_Pimvale", test::SuiteFolder());
    EXPECT_EQ(organiser.mainexe, L"pimvale_0_1.exe");
}

TEST(ProductCall, TitlesTheInstalledProductsReport) {
    const struct {
        const wchar_t* exe;
        int source;
        const wchar_t* title;
    } cases[] = {
        {L"C:\\suite\\app\\pdfreader\\talvorin.exe", 1, L"ix2PDF\x9605\x8BFB\x5668ix2"},
        {L"C:\\suite\\app\\pdfreader\\talvorin.exe", 3, L"ix2 ix2"},
        {L"C:\\suite\\vipapp\\ambrosk\\ambrosk.exe", 3, L"ix2PDF\x8F6CWordix2"},
        {L"C:\\suite\\vipapp\\ambrosk\\ambrosk.exe", 1, L"ix2 ix2"},
        {L"C:\\suite\\other.exe", 1, L"ix2ix2"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProductInstallTitle(L"ix", L"2", c.exe, c.source), c.title) << c.exe;
    EXPECT_TRUE(IsTrackedDefragStart(L"C:\\s\\vipapp\\defrag\\grevlin.exe", L"/voz:defrag /src:7 /vipfrom:1255"));
    EXPECT_FALSE(IsTrackedDefragStart(L"C:\\s\\vipapp\\defrag\\grevlin.exe", L"/src:7  /vipfrom:1255"));
    EXPECT_FALSE(IsTrackedDefragStart(L"C:\\s\\VIPAPP\\defrag\\grevlin.exe", L"/src:7 /vipfrom:1255"));
}

TEST_F(ProductCallTest, ReportsTheDefragmentersStartAndTheInstallation) {
    ASSERT_NE(::LoadLibraryW((test::SuiteFolder() + L"telvo.dll").c_str()), nullptr);
    WriteTable("[Product_Defrag]\r\nindex=defrag\r\nmainexe=vipapp\\defrag\\grevlin.exe\r\n");
    ASSERT_TRUE(test::PlaceRecordingProgram(Folder() + L"vipapp\\defrag\\grevlin.exe"));

    KProductCallMgr manager(Folder());
    const wchar_t* parameters = L"/voz:defrag /src:7 /vipfrom:1255 /install_from /from:3";
    EXPECT_EQ(manager.CallProduct(L"Product_Defrag", nullptr, 0, parameters, nullptr), 0);
    const std::string records = test::ReadFileBytes(telvo::RecordFilePath());
    for (const char* step : {"&step=21&errcode=0&os=", "&step=25&errcode=0&os="}) {
        EXPECT_NE(records.find(std::string("velm_task_step:6553 taskid=/voz:defrag /src:7 /vipfrom:1255") + step),
                  std::string::npos)
            << step << "\n"
            << records;
    }
    EXPECT_NE(records.find("velm_box_install_pop:8596 bar_show=1&title=defragdefrag&show_type=0&click=9&"
                           "download_size=0&download_time=0&version=3&source=3"),
              std::string::npos)
        << records;
}

TEST_F(ProductCallTest, InstallsIntoTheChannelsFolder) {
    const std::wstring elsewhere = Folder() + L"elsewhere\\";
    WriteTable("[Product_Tool]\r\nindex=tool\r\nmainexe=tool.exe\r\nmodules=tool.exe\r\n");
    WriteChannels(
        "[common]\r\nChannelCount=1\r\n[Channel0]\r\nIndexName=TOOL\r\nUseSelfDefineInstallPath=1\r\n"
        "SelfDefineInstallPath=" +
        WideToUtf8(elsewhere) + "\r\n");
    AddLibrary();
    AddPackage(L"tool", L"tool.exe");

    KProductCallMgr manager(Folder());
    EXPECT_EQ(manager.CallProduct(L"Product_Tool", nullptr, 2, L"/where", nullptr), 0);
    const auto lines = test::WaitForRecordedLines(elsewhere, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], WideToUtf8(L"\"" + elsewhere + L"tool.exe\" /where"));
    EXPECT_FALSE(FileExists(Folder() + L"tool.exe"));
}

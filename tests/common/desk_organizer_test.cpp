#include "common/desk_organizer/desk_organizer.h"
#include "common/desk_organizer/desk_organizer_data.h"
#include "common/module_path.h"
#include "common/os_version.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

constexpr wchar_t kOrganiserKey[] = L"SOFTWARE\\Oqta\\Pimvale";
constexpr wchar_t kUninstallEntry[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\pimvale";

bool FolderExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

TEST(DeskOrganizer, TellsTheHostAndTheOrganisersChannels) {
    const struct {
        int tryNo;
        bool organiser;
    } tryNos[] = {{3002, false}, {3003, true}, {3050, true}, {3100, true}, {3101, false}, {0, false}, {-5, false}};
    for (const auto& c : tryNos) EXPECT_EQ(IsOrganiserTryNo(c.tryNo), c.organiser) << c.tryNo;

    const struct {
        const wchar_t* folder;
        int tryNo;
        int kind;
    } hosts[] = {
        {L"C:\\suite\\", 3050, kDeskHostNone},
        {L"C:\\orlinth\\pimvale\\", 3050, kDeskHostSecondEdition},
        {L"C:\\pimvale\\", 3050, kDeskHostOrganiserInRange},
        {L"C:\\pimvale\\", 0, kDeskHostOrganiser},
        {L"C:\\Pimvale\\", 3050, kDeskHostNone},
    };
    for (const auto& c : hosts) EXPECT_EQ(HostKindFor(c.folder, c.tryNo), c.kind) << c.folder;
    EXPECT_EQ(DeskOrganizer::GetHostKind(), kDeskHostNone) << "the tests do not run in the organiser";
}

TEST(DeskOrganizer, NamesTheUsersWindowAndKey) {
    const std::wstring blanks = L" \t ", padded = L" anna ";
    EXPECT_EQ(UserNameOrDefault(nullptr), L"defaultuser");
    EXPECT_EQ(UserNameOrDefault(&blanks), L"defaultuser");
    EXPECT_EQ(UserNameOrDefault(&padded), L"anna");
    EXPECT_FALSE(GetUserNameOrDefault().empty());

    EXPECT_EQ(HashStringTimes33(nullptr), 0u);
    EXPECT_EQ(HashStringTimes33(L""), 0u);
    EXPECT_EQ(HashStringTimes33(L"ab"), 98u * 33u + 97u);
    // Wraps at 32 bits: 33^7 alone exceeds them.
    EXPECT_EQ(HashStringTimes33(L"zzzzzzzz"), 1813671632u);
    EXPECT_EQ(FormatUInt(4294967295u), L"4294967295");
    EXPECT_EQ(DeskHostWindowName(L""), L"deskhostwnd_{1FC1C8D9-B066-4628-95B0-AFBD1E645669}_0");
    EXPECT_EQ(DeskHostWindowName(L"ab"), L"deskhostwnd_{1FC1C8D9-B066-4628-95B0-AFBD1E645669}_3331");

    const struct {
        const wchar_t* given;
        int kind;
        const wchar_t* name;
    } keys[] = {
        {L"mykey", kDeskHostSecondEdition, L"mykey"}, {nullptr, kDeskHostSecondEdition, L"pimvale2"},
        {L"", kDeskHostOrganiser, L"pimvale2"},       {nullptr, kDeskHostOrganiserInRange, L"pimvale"},
        {nullptr, kDeskHostNone, L"pimvale"},
    };
    for (const auto& c : keys) EXPECT_EQ(DeskKeyNameFor(c.given, c.kind), c.name) << c.kind;

    test::RegistryScratch registry;
    registry.AdoptKey(HKEY_CURRENT_USER, L"SOFTWARE\\kgp_desk_test");
    const DeskOrganizerData data(L"kgp_desk_test");
    EXPECT_EQ(data.KeyPath(), L"SOFTWARE\\kgp_desk_test");
    EXPECT_EQ(data.WindowName(), DeskHostWindowName(GetUserNameOrDefault()));
    EXPECT_EQ(data.GetFirstArrangeTime(), 0);
    ASSERT_TRUE(registry.SetString(HKEY_CURRENT_USER, L"SOFTWARE\\kgp_desk_test", L"key_pimvale_first_arrange_time",
                                   L"1767000000123"));
    EXPECT_EQ(data.GetFirstArrangeTime(), 1767000000123LL);
}

TEST(DeskOrganizer, MovesTheDataFolderFromItsEarlierPlace) {
    test::ScratchFolder common;
    EXPECT_EQ(DeskDataFolder(L"C:\\data", L"anna"), L"C:\\data\\pimvale\\data\\desk\\anna");
    EXPECT_EQ(EarlierDeskDataFolder(L"C:\\data", L"anna"), L"C:\\data\\halvora\\pimvale\\data\\desk\\anna");
    const std::wstring root = common.path() + L"appdata";
    const std::wstring folder = DeskDataFolder(root, L"anna"), earlier = EarlierDeskDataFolder(root, L"anna");

    EXPECT_TRUE(EnsureDeskDataFolder(folder, earlier));
    EXPECT_TRUE(FolderExists(folder)) << "made when neither exists";
    ASSERT_TRUE(CreateDirectoryTree(earlier));
    ASSERT_TRUE(test::WriteFileBytes(earlier + L"\\layout.dat", "old"));
    EXPECT_TRUE(EnsureDeskDataFolder(folder, earlier));
    EXPECT_TRUE(FileExists(earlier + L"\\layout.dat")) << "both exist: nothing moves";

    ASSERT_TRUE(::RemoveDirectoryW(folder.c_str()));
    EXPECT_TRUE(EnsureDeskDataFolder(folder, earlier));
    EXPECT_EQ(test::ReadFileBytes(folder + L"\\layout.dat"), "old");
    EXPECT_FALSE(FolderExists(earlier));
}

TEST(DeskOrganizer, FindsTheInstalledOrganiser) {
    test::RegistryScratch registry;
    ASSERT_TRUE(registry.CreateKey(HKEY_LOCAL_MACHINE, kOrganiserKey));
    EXPECT_EQ(DeskOrganizer::GetExePath(), L"") << "registered without a folder";
    EXPECT_EQ(DeskOrganizer::GetTryNo(), 0);
    EXPECT_FALSE(DeskOrganizer::IsTryNoInRange());
    EXPECT_FALSE(DeskOrganizer::IsTryNoOutsideRange()) << "not installed";

    test::ScratchFolder folder;
    const std::wstring install = folder.path() + L"organiser";
    ASSERT_TRUE(CreateDirectoryTree(install + L"\\ressrc\\chs"));
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kOrganiserKey, L"ProgramPath", install));
    EXPECT_EQ(DeskOrganizer::GetExePath(), install + L"\\pimvale.exe");
    ASSERT_TRUE(test::WriteFileBytes(install + L"\\pimvale64.exe", "MZ"));
    EXPECT_EQ(DeskOrganizer::GetExePath(), install + (GetSystemBitness() == 2 ? L"\\pimvale64.exe" : L"\\pimvale.exe"));

    ASSERT_TRUE(test::WriteFileBytes(install + L"\\ressrc\\chs\\trovil.svr", "[Common]\r\nTryNo=3100\r\n"));
    EXPECT_EQ(DeskOrganizer::GetTryNo(), 3100);
    EXPECT_FALSE(DeskOrganizer::IsTryNoInRange()) << "not installed";
    ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kUninstallEntry, L"UninstallString",
                                   L"\"" + install + L"\\pimvale64.exe\" /uninstall"));
    EXPECT_TRUE(DeskOrganizer::IsTryNoInRange());
    EXPECT_FALSE(DeskOrganizer::IsTryNoOutsideRange());
    ASSERT_TRUE(test::WriteFileBytes(install + L"\\ressrc\\chs\\trovil.svr", "[Common]\r\nTryNo=3101\r\n"));
    EXPECT_FALSE(DeskOrganizer::IsTryNoInRange());
    EXPECT_TRUE(DeskOrganizer::IsTryNoOutsideRange());
}

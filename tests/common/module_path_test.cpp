#include "common/module_path.h"
#include "common/system_info.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::ScratchFolder;

TEST(ModulePath, CutsPathsAtTheirSeparators) {
    const struct {
        const wchar_t* path;
        const wchar_t* dir;
        const wchar_t* parent;
    } cases[] = {
        {L"C:\\suite\\data\\a.xml", L"C:\\suite\\data\\", L"C:\\suite\\data"},
        {L"C:\\suite\\data\\", L"C:\\suite\\data\\", L"C:\\suite"},
        {L"C:/suite/a.xml", L"C:/suite/", L"C:/suite/a.xml"},
        {L"C:\\suite/skin/a.png", L"C:\\", L"C:"},
        {L"a.xml", L"", L"a.xml"},
        {L"C:\\", L"C:\\", L"C:\\"},
        {L"\\top", L"\\", L"\\top"},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDirOfPath(c.path), c.dir) << c.path;
        EXPECT_EQ(GetParentPath(c.path), c.parent) << c.path;
    }
}

TEST(ModulePath, FindsTheFolderOfTheRunningModule) {
    const std::wstring exe = GetModuleFileNameStr(nullptr);
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(exe.ends_with(L".exe")) << exe;
    EXPECT_EQ(GetCurrentModule(), ::GetModuleHandleW(nullptr));
    EXPECT_EQ(GetModuleDir(GetCurrentModule()), exe.substr(0, exe.rfind(L'\\') + 1));
    EXPECT_TRUE(FileExists(exe));
    EXPECT_FALSE(FileExists(GetModuleDir(nullptr)));
    EXPECT_FALSE(FileExists(exe + L".missing"));
}

TEST(ModulePath, CreatesMissingLevelsOfATree) {
    ScratchFolder folder;
    const std::wstring deep = folder / L"one\\two\\three";
    ASSERT_TRUE(CreateDirectoryTree(folder / L"one"));
    EXPECT_TRUE(CreateDirectoryTree(deep));
    const DWORD attributes = ::GetFileAttributesW(deep.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(CreateDirectoryTree(deep + L"\\"));
    EXPECT_FALSE(CreateDirectoryTree(L""));

    // A drive that is not there has no parent to create: the answer is false, not a hang.
    wchar_t drive[] = L"Q:";
    for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter) {
        drive[0] = letter;
        if (::GetDriveTypeW((std::wstring(drive) + L"\\").c_str()) == DRIVE_NO_ROOT_DIR) break;
    }
    EXPECT_FALSE(CreateDirectoryTree(std::wstring(drive) + L"\\a\\b")) << drive;
}

TEST(ModulePath, KnowsWhichModulesAreLoadedByTheirFileNameAlone) {
    const struct {
        const wchar_t* name;
        bool loaded;
    } cases[] = {
        {L"kernel32.dll", true}, {L"KERNEL32.DLL", true},       {L"ntdll.dll", true},
        {L"ernel32.dll", false},  // a name is matched whole, never as the end of another
        {L"kernel32", false},    {L"nosuchlibrary.dll", false}, {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsModuleLoaded(c.name), c.loaded) << c.name;
    // Loaded later, and from a full path, it is found by its file name.
    const std::wstring own = GetModuleFileNameStr(nullptr);
    const std::wstring ownName = own.substr(own.find_last_of(L"\\/") + 1);
    EXPECT_TRUE(IsModuleLoaded(ownName));
    EXPECT_EQ(IsModuleLoaded(L"mpr.dll"), ::GetModuleHandleW(L"mpr.dll") != nullptr);
    const HMODULE later = ::LoadLibraryW((GetSystemDirWithSeparator() + L"mpr.dll").c_str());
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(IsModuleLoaded(L"MPR.dll"));
    ::FreeLibrary(later);
}

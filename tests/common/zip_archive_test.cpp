#include "common/zip_archive.h"

#include "common/module_path.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <zip.h>
// After zip.h, whose types it uses.
#include <iowin32.h>

#include <vector>

using namespace rz;
using rz::test::ReadFileBytes;
using rz::test::ScratchFolder;

namespace {

struct Item {
    std::string name;
    std::string data;
    bool damaged = false;  // stored with a checksum that does not match its data
};

// Writes a zip archive with minizip's writer, which stores each name exactly as given.
bool WriteZip(const std::wstring& path, const std::vector<Item>& items) {
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    zipFile zip = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
    if (!zip) return false;
    bool ok = true;
    for (const auto& item : items) {
        const int raw = item.damaged ? 1 : 0;
        ok = ok && zipOpenNewFileInZip2(zip, item.name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                        item.damaged ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, raw) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, item.data.data(), unsigned(item.data.size())) == ZIP_OK;
        ok = ok && (item.damaged ? zipCloseFileInZipRaw(zip, item.data.size(), 0x12345678) : zipCloseFileInZip(zip)) ==
                       ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The archive that another tool wrote, copied beside the test programs by the build.
std::wstring OtherToolZip() { return GetModuleDir(nullptr) + L"fixtures\\other_tool.zip"; }

bool FolderExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

TEST(ZipArchive, OpensOnlyAnExistingArchive) {
    ScratchFolder temp;
    ASSERT_TRUE(rz::test::WriteFileBytes(temp / L"not_a.zip", "plain text, no archive"));
    KZipArchive zip;
    EXPECT_FALSE(zip.Open(nullptr));
    EXPECT_FALSE(zip.Open((temp / L"missing.zip").c_str()));
    EXPECT_FALSE(zip.IsOpen());
    EXPECT_FALSE(zip.Open((temp / L"not_a.zip").c_str()));
    EXPECT_FALSE(zip.Open(temp.path().c_str())) << "a folder";
    EXPECT_FALSE(zip.IsOpen());
    EXPECT_FALSE(zip.SetBaseDir(temp.path().c_str()));
    EXPECT_FALSE(zip.ExtractAll());

    ASSERT_TRUE(::CopyFileW(OtherToolZip().c_str(), (temp / L"a.zip").c_str(), FALSE));
    ASSERT_TRUE(zip.Open((temp / L"a.zip").c_str()));
    EXPECT_FALSE(zip.SetBaseDir(nullptr));
    EXPECT_FALSE(zip.Open((temp / L"missing.zip").c_str())) << "a failed open closes the archive held before";
    EXPECT_FALSE(zip.IsOpen());
}

TEST(ZipArchive, ExtractsAnArchiveOfAnotherToolNextToIt) {
    ScratchFolder temp;
    const std::wstring path = temp / L"package.zip";
    ASSERT_TRUE(::CopyFileW(OtherToolZip().c_str(), path.c_str(), FALSE));
    KZipArchive zip;
    ASSERT_TRUE(zip.Open(path.c_str()));
    EXPECT_EQ(zip.BaseDir() + L"\\", temp.path());
    EXPECT_TRUE(zip.ExtractAll());
    std::string ball;
    for (int i = 0; i < 200; ++i) ball += "ball ";
    EXPECT_EQ(ReadFileBytes(temp / L"readme.txt"), ball) << "deflated";
    EXPECT_EQ(ReadFileBytes(temp / L"sub\\inner\\data.txt"), "stored data") << "stored, two folders down";
    EXPECT_EQ(ReadFileBytes(temp / L"天气.txt"), "weather") << "a UTF-8 name";
    EXPECT_TRUE(FolderExists(temp / L"empty"));
}

TEST(ZipArchive, WritesBelowTheChosenFolderAndCreatesIt) {
    ScratchFolder temp;
    const std::wstring path = temp / L"p.zip";
    ASSERT_TRUE(WriteZip(path, {{"a\\b.txt", "backslash"}, {"c/d/e.txt", "slash"}}));
    KZipArchive zip;
    ASSERT_TRUE(zip.Open(path.c_str()));
    ASSERT_TRUE(zip.SetBaseDir((temp / L"out\\data").c_str()));
    EXPECT_TRUE(zip.ExtractAll());
    EXPECT_EQ(ReadFileBytes(temp / L"out\\data\\a\\b.txt"), "backslash");
    EXPECT_EQ(ReadFileBytes(temp / L"out\\data\\c\\d\\e.txt"), "slash");
    zip.Close();
    EXPECT_FALSE(zip.IsOpen());
    EXPECT_FALSE(zip.ExtractAll());
}

TEST(ZipArchive, NamesThatLeaveTheFolderWriteNothingOutside) {
    ScratchFolder temp;
    const std::wstring path = temp / L"evil.zip";
    ASSERT_TRUE(WriteZip(path, {
                                   {"../outside.txt", "x"},
                                   {"..\\outside_back.txt", "x"},
                                   {"sub/../../up.txt", "x"},
                                   {"ok.txt", "fine"},
                                   {"/rooted.txt", "x"},
                                   {"\\rooted_back.txt", "x"},
                                   {"c:/drive.txt", "x"},
                                   {"c:drive_relative.txt", "x"},
                                   {"sub/ok.txt", "fine too"},
                               }));
    const std::wstring base = temp / L"base";
    ASSERT_TRUE(::CreateDirectoryW(base.c_str(), nullptr));
    KZipArchive zip;
    ASSERT_TRUE(zip.Open(path.c_str()));
    ASSERT_TRUE(zip.SetBaseDir(base.c_str()));
    EXPECT_FALSE(zip.ExtractAll()) << "refused items count as failed";
    EXPECT_EQ(ReadFileBytes(base + L"\\ok.txt"), "fine");
    EXPECT_EQ(ReadFileBytes(base + L"\\sub\\ok.txt"), "fine too");
    for (const wchar_t* name : {L"outside.txt", L"outside_back.txt", L"up.txt"}) {
        EXPECT_FALSE(FileExists(temp / name)) << name;
    }
    for (const wchar_t* name : {L"\\rooted.txt", L"\\rooted_back.txt", L"c:\\drive.txt"}) {
        EXPECT_FALSE(FileExists(name)) << name;
    }
    EXPECT_FALSE(FileExists(base + L"\\drive_relative.txt"));
}

TEST(ZipArchive, ADamagedItemFailsAloneAndLeavesNoFile) {
    ScratchFolder temp;
    const std::wstring path = temp / L"damaged.zip";
    ASSERT_TRUE(WriteZip(path, {{"first.txt", "one"}, {"broken.txt", "bad checksum", true}, {"last.txt", "three"}}));
    KZipArchive zip;
    ASSERT_TRUE(zip.Open(path.c_str()));
    EXPECT_FALSE(zip.ExtractAll());
    EXPECT_EQ(ReadFileBytes(temp / L"first.txt"), "one");
    EXPECT_EQ(ReadFileBytes(temp / L"last.txt"), "three");
    EXPECT_FALSE(FileExists(temp / L"broken.txt"));
}

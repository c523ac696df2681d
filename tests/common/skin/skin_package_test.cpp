/*
 * Builds small compound files with the platform's storage functions and checks how KSkinPackage
 * opens them, reads streams by path and answers from the "config" stream. WritePackage turns a map
 * of stream paths and bytes into a file in a scratch folder, and SampleStreams supplies the
 * contents that several tests share. Open has to succeed before anything can be read: after a
 * failed one, stream reads give E_FAIL and configuration answers fall back to defaults. Other
 * tests cut or patch the bytes of a good file, count process handles, reopen a package under
 * reading threads and compare the sample skin with its source folder.
 */
#include "common/skin/skin_package.h"

#include "common/handle.h"
#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/skin/compound_file_check.h"
#include "common/text.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

using Microsoft::WRL::ComPtr;
using rz::test::ReadFileBytes;
using rz::test::ScratchFolder;
using rz::test::WriteFileBytes;

namespace {

using Streams = std::map<std::wstring, std::string>;

// Writes a package through the platform's own compound-file writer: every "/" of a stream path
// names a storage on the way.
bool WritePackage(const std::wstring& path, const Streams& streams) {
    // The root is held with exclusive sharing until this pointer goes out of scope, so a caller
    // can open or read the file only after the function has returned.
    ComPtr<IStorage> root;
    if (FAILED(::StgCreateStorageEx(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, STGFMT_STORAGE,
                                    0, nullptr, nullptr, IID_IStorage,
                                    reinterpret_cast<void**>(root.GetAddressOf())))) {
        return false;
    }
    // Elements inside a compound file must be opened for exclusive sharing, so storages and
    // streams use the same mode.
    constexpr DWORD kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    for (const auto& [streamPath, bytes] : streams) {
        // Holds the storages from the root down to the current one. The parents have to stay open
        // while a child is in use, because releasing a parent invalidates what was opened through
        // it.
        std::vector<ComPtr<IStorage>> chain{root};
        std::wstring_view rest = streamPath;
        // Takes one storage name off the front per round: "images/large.bin" opens "images" and
        // leaves "large.bin" as the stream name. A path without a slash skips the loop, and its
        // stream lands in the root.
        for (size_t slash; (slash = rest.find(L'/')) != std::wstring_view::npos; rest.remove_prefix(slash + 1)) {
            const std::wstring name(rest.substr(0, slash));
            ComPtr<IStorage> child;
            // Opening comes before creating, so two streams below the same storage share it;
            // CreateStorage alone would fail on the second one because the name is taken.
            if (FAILED(chain.back()->OpenStorage(name.c_str(), nullptr, kMode, nullptr, 0, &child)) &&
                FAILED(chain.back()->CreateStorage(name.c_str(), kMode, 0, 0, &child))) {
                return false;
            }
            chain.push_back(child);
        }
        ComPtr<IStream> stream;
        ULONG written = 0;
        // A short write counts as a failure as well. An empty stream passes, with zero bytes asked
        // for and zero written.
        if (FAILED(chain.back()->CreateStream(std::wstring(rest).c_str(), kMode, 0, 0, &stream)) ||
            FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) ||
            written != bytes.size()) {
            return false;
        }
    }
    return true;
}

std::string Repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// The map is built on the first call and lives until the process ends, so references into it stay
// valid, also for the reader threads that compare against it.
const Streams& SampleStreams() {
    static const Streams streams = {
        {L"config",
         "\xEF\xBB\xBF[common]\r\nname=\xE5\x86\xB0\xE5\xB7\x9D\r\nauthor=kgp\r\nversion=7\r\nlevel=3\r\n"
         "single=0\r\n[skin]\r\nkeepskin=0\r\n"},
        {L"script.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
        {L"empty", ""},
        {L"a/b/c", "deep"},
        // Larger than a compound file keeps in its small-stream area.
        {L"images/large.bin", Repeated("0123456789abcdef", 1000)},
    };
    // The large entry has 16 * 1000 = 16000 bytes, above the 4096 at which a stream gets sectors
    // of its own; the loop test looks for it by that size.
    return streams;
}

}  // namespace

TEST(SkinPackage, ServesStreamsByPath) {
    ScratchFolder folder;
    ASSERT_TRUE(WritePackage(folder / L"t.skin", SampleStreams()));
    KSkinPackage package;
    ASSERT_EQ(package.Open((folder / L"t.skin").c_str()), S_OK);
    const struct {
        const wchar_t* path;
        HRESULT result;
        std::string bytes;
    } cases[] = {
        {L"script.svg", S_OK, SampleStreams().at(L"script.svg")},
        {L"a/b/c", S_OK, "deep"},
        {L"A/B/C", S_OK, "deep"},  // names compare without case
        {L"images/large.bin", S_OK, SampleStreams().at(L"images/large.bin")},
        {L"empty", S_OK, ""},
        {L"missing", STG_E_FILENOTFOUND, ""},
        {L"a/missing/c", STG_E_FILENOTFOUND, ""},
        {L"c", STG_E_FILENOTFOUND, ""},  // only the path names a nested stream
    };
    for (const auto& c : cases) {
        // The old text shows that ReadStream replaces the output in both outcomes: a missing
        // stream has to leave an empty string, not "stale".
        std::string bytes = "stale";
        EXPECT_EQ(package.ReadStream(c.path, bytes), c.result) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
    }
    // A storage, an empty path, a trailing slash and a leading slash name no stream. Only failure
    // is required here, not one particular code.
    for (const wchar_t* notAStream : {L"a/b", L"", L"a/", L"/a/b/c"}) {
        std::string bytes;
        EXPECT_TRUE(FAILED(package.ReadStream(notAStream, bytes))) << notAStream;
    }
    // An empty stream is still a stream that its reader can use.
    ComPtr<IStream> stream;
    ASSERT_EQ(package.OpenStream(L"empty", stream), S_OK);
    ASSERT_TRUE(stream);
    char byte = 0;
    // Starts at 1 so that the zero expected below must come from Read. At the end of a stream Read
    // may return S_OK or S_FALSE, and SUCCEEDED accepts both.
    ULONG read = 1;
    EXPECT_TRUE(SUCCEEDED(stream->Read(&byte, 1, &read)));
    EXPECT_EQ(read, 0u);
}

TEST(SkinPackage, AnswersFromItsConfiguration) {
    ScratchFolder folder;
    Streams other = {{L"config", "[common]\nname=other\n[Extra]\nKey=value\n"}};
    Streams bare = {{L"script.svg", "<svg/>"}};
    ASSERT_TRUE(WritePackage(folder / L"t.skin", SampleStreams()));
    ASSERT_TRUE(WritePackage(folder / L"other.skin", other));
    ASSERT_TRUE(WritePackage(folder / L"bare.skin", bare));
    KSkinPackage package;

    ASSERT_EQ(package.Open((folder / L"t.skin").c_str()), S_OK);
    EXPECT_EQ(package.GetConfigString(L"common", L"name"), L"\x51B0\x5DDD");
    // Section and key are written in another case than in the stream, so this lookup holds only if
    // both compare without case. A key that is absent, like "season" below, gives an empty string.
    EXPECT_EQ(package.GetConfigString(L"SKIN", L"KeepSkin"), L"0");
    EXPECT_EQ(package.GetConfigString(L"skin", L"season"), L"");
    SkinPackageInfo info;
    EXPECT_EQ(package.GetInfo(info), 0);
    EXPECT_EQ(info.version, 7);
    EXPECT_EQ(info.level, 3);
    // The sample sets 0 because the default is 1; a reader that ignored the key would be noticed.
    EXPECT_EQ(info.single, 0);
    EXPECT_EQ(info.author, L"kgp");
    EXPECT_EQ(info.path, folder / L"t.skin");

    // Reopened on another package, the configuration is read anew.
    ASSERT_EQ(package.Open((folder / L"other.skin").c_str()), S_OK);
    EXPECT_EQ(package.GetConfigString(L"common", L"name"), L"other");
    EXPECT_EQ(package.GetConfigString(L"extra", L"key"), L"value");

    // Without a "config" stream every value has its default.
    ASSERT_EQ(package.Open((folder / L"bare.skin").c_str()), S_OK);
    EXPECT_EQ(package.GetConfigString(L"common", L"name"), L"");
    info = {};
    // A value that is neither the default nor in any package: GetInfo has to write the default 1
    // over it rather than leave the field alone.
    info.level = 99;
    package.GetInfo(info);
    EXPECT_EQ(info.level, 1);
    EXPECT_EQ(info.version, 0);
    EXPECT_EQ(info.single, 1);
    EXPECT_EQ(info.name, L"");
}

// The skin centre makes a package for every skin it lists, each time it opens: one that has been
// read and destroyed keeps nothing of the process.
TEST(SkinPackage, LeavesNoHandleBehind) {
    ScratchFolder folder;
    ASSERT_TRUE(WritePackage(folder / L"t.skin", SampleStreams()));
    // Counts open handles by probing: GetHandleInformation succeeds only for a value that is an
    // open handle. Handle values are multiples of 4, so this tries 4, 8 and so on up to 65532;
    // higher ones are not seen.
    const auto handles = [] {
        int count = 0;
        DWORD flags = 0;
        for (uintptr_t value = 4; value < 65536; value += 4)
            if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
        return count;
    };
    // The first open loads what the platform keeps for compound files.
    {
        KSkinPackage package;
        ASSERT_EQ(package.Open((folder / L"t.skin").c_str()), S_OK);
    }
    // Taken after the first package is destroyed, so that what the platform loads once is already
    // in the count and does not look like a leak.
    const int before = handles();
    // The package is destroyed at the end of each round. One handle left per open would raise the
    // count by 20.
    for (int round = 0; round < 20; ++round) {
        KSkinPackage package;
        ASSERT_EQ(package.Open((folder / L"t.skin").c_str()), S_OK);
        SkinPackageInfo info;
        package.GetInfo(info);
        EXPECT_EQ(package.GetConfigString(L"common", L"author"), L"kgp");
    }
    EXPECT_EQ(handles(), before);
}

TEST(SkinPackage, DamagedFilesCountAsNoPackage) {
    ScratchFolder folder;
    ASSERT_TRUE(WritePackage(folder / L"good.skin", SampleStreams()));
    const std::string good = ReadFileBytes(folder / L"good.skin");
    // Keeps the cuts below meaningful: with more than 4096 bytes, half the file is well beyond the
    // 512-byte header.
    ASSERT_GT(good.size(), 4096u);
    // The first three are not compound files at all, and the next four end early. The zip text
    // gets an explicit length of 4 and 600 zero bytes, which makes it longer than a header. For a
    // file of whole 512-byte sectors, half the size is a multiple of 256, so adding 100 never ends
    // on a sector boundary. The last case keeps the length and changes just the first byte.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"foreign: text", "[common]\r\nname=not a package\r\n"},
        {"foreign: a zip archive", std::string("PK\x03\x04", 4) + std::string(600, '\0')},
        {"header only", good.substr(0, 512)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"last sector missing", good.substr(0, good.size() - 512)},
        {"cut inside a sector", good.substr(0, good.size() / 2 + 100)},
        {"signature damaged", "X" + good.substr(1)},
    };
    // The rounds reuse one path; the package of a round is gone before the next one writes the
    // file.
    for (const auto& c : cases) {
        const std::wstring path = folder / L"damaged.skin";
        ASSERT_TRUE(WriteFileBytes(path, c.bytes)) << c.what;
        KSkinPackage package;
        EXPECT_EQ(package.Open(path.c_str()), E_FAIL) << c.what;
        std::string bytes;
        // E_FAIL tells that no package is open, unlike STG_E_FILENOTFOUND, which an open package
        // gives for a name it lacks.
        EXPECT_EQ(package.ReadStream(L"config", bytes), E_FAIL) << c.what;
        EXPECT_EQ(package.GetConfigString(L"common", L"name"), L"") << c.what;
        SkinPackageInfo info;
        package.GetInfo(info);
        EXPECT_EQ(info.level, 1) << c.what;
        // The path is reported even though Open failed, so a caller can still tell which file the
        // defaults belong to.
        EXPECT_EQ(info.path, path) << c.what;
    }
    KSkinPackage package;
    EXPECT_EQ(package.Open((folder / L"missing.skin").c_str()), E_FAIL);
    EXPECT_EQ(package.Open(nullptr), E_FAIL);
    // A damaged file closes the package that was open before it.
    ASSERT_EQ(package.Open((folder / L"good.skin").c_str()), S_OK);
    // Reads the file that the last round of the loop left behind, the one with the damaged first
    // byte, so this must stay after the loop.
    EXPECT_EQ(package.Open((folder / L"damaged.skin").c_str()), E_FAIL);
    std::string bytes;
    EXPECT_EQ(package.ReadStream(L"script.svg", bytes), E_FAIL);
}

TEST(SkinPackage, ThreadsReadOnePackageWhileItIsReopened) {
    ScratchFolder folder;
    ASSERT_TRUE(WritePackage(folder / L"t.skin", SampleStreams()));
    const std::wstring path = folder / L"t.skin";
    KSkinPackage package;
    ASSERT_EQ(package.Open(path.c_str()), S_OK);

    // A copy handed out stays readable when the package is reopened.
    ComPtr<IStream> held;
    // The ASSERT checks stand before the first thread starts or after the last join. One that
    // failed in between would leave the function with joinable threads, and destroying those ends
    // the process.
    ASSERT_EQ(package.OpenStream(L"a/b/c", held), S_OK);

    constexpr int kReaders = 4;
    constexpr int kReads = 50;
    std::atomic<int> failures{0};
    std::atomic<bool> reading{true};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        // The threads take the locals by reference, so they have to be joined before the function
        // returns. Together they make 4 * 50 = 200 reads, each of stream bytes and a configuration
        // value, while Open runs on the same object.
        readers.emplace_back([&] {
            for (int i = 0; i < kReads; ++i) {
                std::string bytes;
                if (package.ReadStream(L"images/large.bin", bytes) != S_OK ||
                    bytes != SampleStreams().at(L"images/large.bin") ||
                    package.GetConfigString(L"common", L"author") != L"kgp") {
                    ++failures;
                }
            }
        });
    }
    std::thread reopener([&] {
        while (reading) {
            if (package.Open(path.c_str()) != S_OK) ++failures;
        }
    });
    // The order matters: the readers finish first, then the flag is cleared, then the reopener is
    // joined. Clearing the flag earlier would let reads go on without a reopen beside them;
    // joining the reopener first would wait for ever.
    for (auto& t : readers) t.join();
    reading = false;
    reopener.join();
    EXPECT_EQ(failures, 0);

    char bytes[8] = {};
    ULONG read = 0;
    ASSERT_TRUE(SUCCEEDED(held->Read(bytes, sizeof bytes, &read)));
    // The buffer has 8 bytes and the stream 4, so the string is built from the count that Read
    // gave.
    EXPECT_EQ(std::string(bytes, read), "deep");
}

// The sample skin that the build packs with its own tool: every file of the folder it was packed
// from is a stream of the package, read through the platform's reader.
TEST(SkinPackage, ReadsTheSampleSkinStreamByStream) {
    // The build stages the skin's folder beside the folder of the test programs.
    const std::wstring staged = rz::test::TestProgramFolder() + L"..\\skins\\glacier\\";
    const std::wstring skins = rz::test::SuiteFolder() + L"data\\floatskin\\";
    ASSERT_NE(rz::test::SuiteFolder(), L"");
    KSkinPackage package;
    ASSERT_EQ(package.Open((skins + L"glacier.skin").c_str()), S_OK);

    int streams = 0;
    // Folders still to be visited, relative to the staged folder and ending in a backslash, so
    // that the name or the search pattern can be appended directly. The empty entry is the staged
    // folder itself.
    std::vector<std::wstring> folders = {L""};
    while (!folders.empty()) {
        const std::wstring relative = folders.back();
        folders.pop_back();
        WIN32_FIND_DATAW entry;
        const rz::UniqueFind find(::FindFirstFileW((staged + relative + L"*").c_str(), &entry));
        ASSERT_TRUE(find) << relative;
        do {
            const std::wstring name = entry.cFileName;
            // In a do-while loop, continue goes on to the condition, so FindNextFileW still moves
            // to the next entry. Without this skip "." would be pushed again and again and the
            // walk would not end.
            if (name == L"." || name == L"..") continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                folders.push_back(relative + name + L"\\");
                continue;
            }
            std::wstring streamPath = relative + name;
            // Stream paths use "/", so a file "x\y.png" on disk is asked for as "x/y.png".
            for (auto& c : streamPath) c = c == L'\\' ? L'/' : c;
            std::string bytes;
            EXPECT_EQ(package.ReadStream(streamPath.c_str(), bytes), S_OK) << streamPath;
            EXPECT_EQ(bytes, ReadFileBytes(staged + relative + name)) << streamPath;
            ++streams;
        } while (::FindNextFileW(find.get(), &entry));
    }
    // Guards against passing without work: an empty staged folder would otherwise satisfy the
    // loop.
    EXPECT_GE(streams, 4);
    EXPECT_NE(package.GetConfigString(L"common", L"name"), L"");
    std::string script;
    ASSERT_EQ(package.ReadStream(L"Script.svg", script), S_OK);
    // rfind with position 0 can match only at the very start, so this requires the script to begin
    // with the XML declaration.
    EXPECT_EQ(script.rfind("<?xml", 0), 0u);

    // The skin list names it, and the skin centre has its picture.
    KIniFile list;
    ASSERT_TRUE(list.LoadFile((skins + L"config.ini").c_str(), rz::ini::kIniUtf16));
    EXPECT_STREQ(list.GetString(L"skin", L"name0"), L"glacier");
    EXPECT_NE(list.GetString(L"skintiptext", L"glacier"), std::wstring());
    EXPECT_TRUE(rz::FileExists(skins + L"skinicon\\glacier_skin_imgex.png"));
}

// A chain or sibling tree that loops back would keep the platform's reader busy for ever: such a
// package is refused before it is opened.
TEST(SkinPackage, RefusesPackagesThatLoopBack) {
    ScratchFolder folder;
    ASSERT_TRUE(WritePackage(folder / L"t.skin", SampleStreams()));
    const std::string whole = ReadFileBytes(folder / L"t.skin");
    ASSERT_GT(whole.size(), 1024u);
    // Copies the four bytes because the offsets need not be aligned for a uint32_t; the file's
    // numbers are little-endian, as on the machines this runs on.
    const auto u32 = [](const std::string& s, size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, s.data() + at, 4);
        return v;
    };
    const auto put = [](std::string& s, size_t at, uint32_t v) { std::memcpy(s.data() + at, &v, 4); };
    // Version 3: 512-byte sectors after a 512-byte header; the first table sector is listed first.
    const size_t table = (size_t(u32(whole, 0x4C)) + 1) * 512;
    const uint32_t directorySector = u32(whole, 0x30);
    const size_t directory = (size_t(directorySector) + 1) * 512;
    // The root is entry 0 of the directory, and this field holds the number of the entry at the
    // top of its tree of children.
    const uint32_t child = u32(whole, directory + 0x4C);
    // Where a directory entry lies: four to a sector, along the directory's chain.
    size_t childAt = 0;
    // Follows the directory through the table until an end mark, counting sectors in i. For child
    // 5, 5 / 4 = 1 picks the second directory sector and 5 % 4 = 1 the entry 128 bytes into it.
    for (uint32_t sector = directorySector, i = 0; sector < 0xFFFFFFFA; sector = u32(whole, table + 4 * sector), ++i)
        if (i == child / 4) childAt = (size_t(sector) + 1) * 512 + 128 * (child % 4);
    ASSERT_NE(childAt, 0u);
    uint32_t largeStart = 0;
    // Finds a stream (type 2) of at least 4096 bytes. The start number of a smaller one counts in
    // the small-stream area and would not index this table; in the sample only "images/large.bin"
    // qualifies.
    for (uint32_t sector = directorySector; sector < 0xFFFFFFFA; sector = u32(whole, table + 4 * sector))
        for (size_t entry = (size_t(sector) + 1) * 512, end = entry + 512; entry < end; entry += 128)
            if (whole[entry + 0x42] == 2 && u32(whole, entry + 0x78) >= 4096) largeStart = u32(whole, entry + 0x74);
    ASSERT_NE(largeStart, 0u);

    // Each case overwrites a single 32-bit number. The first four make a link lead back to where
    // it started; the last names sector 0x00FFFFFF, which would begin 8 GB into the file.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"the directory's chain names itself", table + 4 * directorySector, directorySector},
        {"a stream's chain names itself", table + 4 * largeStart, largeStart},
        {"an entry is its own left sibling", childAt + 0x44, child},
        {"the root is its own child", directory + 0x4C, 0},
        {"the table lies past the end", 0x4C, 0x00FFFFFF},
    };
    // The unpatched bytes have to pass, otherwise the refusals below would prove nothing about the
    // patched number.
    EXPECT_TRUE(rz::CompoundFileLooksSound(whole));
    for (const auto& c : cases) {
        std::string damaged = whole;
        put(damaged, c.at, c.value);
        // Checked twice, by the function on the bytes and through Open on a file, so that Open is
        // shown to refuse the same damage.
        EXPECT_FALSE(rz::CompoundFileLooksSound(damaged)) << c.what;
        ASSERT_TRUE(WriteFileBytes(folder / L"damaged.skin", damaged));
        KSkinPackage package;
        EXPECT_EQ(package.Open((folder / L"damaged.skin").c_str()), E_FAIL) << c.what;
    }
    // One byte less than a full header.
    EXPECT_FALSE(rz::CompoundFileLooksSound(whole.substr(0, 511)));
}

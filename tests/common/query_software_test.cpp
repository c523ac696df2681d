#include "common/md5.h"
#include "common/module_path.h"
#include "common/process_util.h"
#include "common/software_query/query_software_wrap.h"
#include "common/text.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <cstring>

using rz::test::SuiteFolder;
using rz::test::TestProgramFolder;

TEST(QuerySoftware, DecodesTheState) {
    const struct {
        uint32_t state;
        bool running;
        int kind;
        int subState;
    } cases[] = {
        {0x4000 | 0x200 | 3, true, 2, 3}, {0x100, false, 1, 0}, {0x400 | 4, false, 4, 4},    {0x500 | 1, false, 0, 1},
        {0x1400 | 5, false, 0, 0},        {0x4000, true, 0, 0}, {0x300 | 0xFF, false, 3, 0},
    };
    for (const auto& c : cases) {
        const SoftState decoded = DecodeSoftState(c.state);
        EXPECT_EQ(decoded.running, c.running) << std::hex << c.state;
        EXPECT_EQ(decoded.kind, c.kind) << std::hex << c.state;
        EXPECT_EQ(decoded.subState, c.subState) << std::hex << c.state;
    }
}

TEST(QuerySoftware, RecordsHashTheLowerCasedNames) {
    const tramvek::SoftRequestRecord upper = MakeSoftRequestRecord(L"C:\\Program Files\\Office\\WINWORD.EXE", 7);
    const tramvek::SoftRequestRecord lower = MakeSoftRequestRecord(L"c:\\program files\\office\\winword.exe", 7);
    EXPECT_EQ(std::memcmp(&upper, &lower, sizeof(upper)), 0);
    const rz::KMd5::Digest folderAndName = rz::KMd5::Of("office\\winword.exe");
    const rz::KMd5::Digest name = rz::KMd5::Of("winword.exe");
    EXPECT_EQ(std::memcmp(upper.folderAndNameMd5, folderAndName.data(), 16), 0);
    EXPECT_EQ(std::memcmp(upper.nameMd5, name.data(), 16), 0);
    EXPECT_EQ(upper.index, 7u);
    EXPECT_EQ(upper.reserved, 0);
}

TEST(QuerySoftware, SplitsRequestsIntoBatchesOfAtMost255) {
    EXPECT_EQ(SoftRequestBatches(0), std::vector<int>{});
    EXPECT_EQ(SoftRequestBatches(255), std::vector<int>{255});
    EXPECT_EQ(SoftRequestBatches(256), (std::vector<int>{255, 1}));
    EXPECT_EQ(SoftRequestBatches(510), (std::vector<int>{255, 255}));
}

TEST(QuerySoftware, AnswersOutsideTheListAreDropped) {
    const auto answer = [](int index, int valueA) {
        SoftQueryResult result;
        result.index = index;
        result.valueA = valueA;
        return result;
    };
    const std::vector<SoftQueryResult> placed =
        PlaceSoftAnswers({answer(-1, 1), answer(3, 2), answer(1, 3), answer(1, 4)}, 3);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].index, -1);
    EXPECT_EQ(placed[0].valueA, -1);
    EXPECT_EQ(placed[1].valueA, 4) << "the later answer wins";
    EXPECT_EQ(placed[2].valueB, -1);
}

TEST(QuerySoftware, WithoutADetectorEveryRecordKeepsItsDefaults) {
    KQuerySoftwareWrap query;
    std::vector<SoftQueryResult> results;
    EXPECT_EQ(query.Query({L"c:\\a\\b.exe", L"c:\\a\\c.exe"}, results, false), E_FAIL);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].index, -1);
    EXPECT_EQ(results[1].text1, L"");
}

namespace {}  // namespace

TEST(QuerySoftware, TheDetectorAnswersListedProgramsInEveryBatch) {
    // The detector lies below the folder of the module that asks: here the test program.
    const std::wstring folder = TestProgramFolder() + L"security\\Brelmond\\";
    // The build puts the detector there: other test programs of this folder load it while they run.
    ASSERT_NE(::GetFileAttributesW((folder + L"Tramvek.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    const std::wstring self = rz::GetFileNameFromPath(rz::GetModuleFileNameStr(nullptr));
    ASSERT_TRUE(rz::test::WriteFileBytes(folder + L"tramvek.ini",
                                         "[software]\r\nwinword.exe=7\r\n" + rz::WideToUtf8(self) + "=11\r\n"));

    std::vector<std::wstring> paths(300, L"c:\\tools\\unknown.exe");
    paths[0] = L"C:\\Office\\WINWORD.EXE";
    paths[299] = rz::GetModuleFileNameStr(nullptr);
    for (bool asynchronous : {false, true}) {
        KQuerySoftwareWrap query;
        query.Init();
        std::vector<SoftQueryResult> results;
        ASSERT_EQ(query.Query(paths, results, asynchronous), S_OK);
        ASSERT_EQ(results.size(), 300u);
        EXPECT_EQ(results[0].index, 0);
        EXPECT_EQ(results[0].valueA, 7);
        EXPECT_EQ(results[0].kind, 1);
        EXPECT_FALSE(results[0].running);
        EXPECT_EQ(results[0].text1, L"winword.exe");
        EXPECT_EQ(results[1].index, -1);
        EXPECT_EQ(results[1].valueA, -1);
        EXPECT_EQ(results[299].index, 299) << "answered from the second batch";
        EXPECT_EQ(results[299].valueA, 11);
        EXPECT_TRUE(results[299].running);
        query.Uninit();
    }
}

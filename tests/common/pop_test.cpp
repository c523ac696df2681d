#include "common/handle.h"
#include "common/module_path.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/pop/common_pop_history.h"
#include "common/pop/pop_cfg.h"
#include "common/pop/pop_client_warp.h"
#include "common/pop/pop_control_wrapper.h"
#include "common/pop/pop_records.h"
#include "common/pop/switch_list.h"
#include "common/settings_store.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <vector>

using rz::test::RegistryScratch;
using rz::test::ScratchFolder;
using rz::test::WriteFileBytes;

namespace {

// The pop centre as the tips reach it: it answers each funtype with a set result and keeps what
// it was asked.
struct PopCentre {
    std::vector<std::pair<int, int>> asked;  // funtype, popid
    std::map<int, int> results;
    int32_t OnIpcServer(pellix::IParamBag* in, pellix::IParamBag* out) {
        const int funType = in->GetInt(L"funtype", -1);
        asked.push_back({funType, in->GetInt(L"popid", -1)});
        out->SetInt(L"result", results[funType]);
        out->SetString(L"reason", L"busy");
        return 0;
    }
};

class ServedPopCentre {
public:
    ServedPopCentre() {
        EXPECT_TRUE(
            m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", rz::test::SuiteFolder()));
        m_server = GetIpcInterface();
        EXPECT_TRUE(m_server);
        if (!m_server) return;
        m_server->RegisterMethod(L"IPopCenterIpcServer", L"OnIpcServer",
                                 PellixExecWrap<PopCentre>::Create(&centre, &PopCentre::OnIpcServer));
        EXPECT_EQ(m_server->StartServing(L"IPopCenterIpcServer"), 0);
    }
    ~ServedPopCentre() {
        if (!m_server) return;
        m_server->StopServing(L"IPopCenterIpcServer");
        m_server->RemoveObject(L"IPopCenterIpcServer");
    }
    PopCentre centre;

private:
    RegistryScratch m_registry;
    pellix::IServer* m_server = nullptr;
};

SYSTEMTIME Day(int year, int month, int day) {
    SYSTEMTIME time{};
    time.wYear = WORD(year);
    time.wMonth = WORD(month);
    time.wDay = WORD(day);
    return time;
}

int64_t UtcSeconds(int year, int month, int day, int hour) {
    SYSTEMTIME time = Day(year, month, day);
    time.wHour = WORD(hour);
    FILETIME fileTime{};
    ::SystemTimeToFileTime(&time, &fileTime);
    const int64_t ticks = (int64_t(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    return (ticks - 116444736000000000) / 10000000;
}

}  // namespace

TEST(PopCentre, WithoutAPopCentreEveryPopMayShowUnasked) {
    ServedPopCentre served;
    KPopClientWarp client;
    EXPECT_FALSE(IsPopCentreRunning());
    EXPECT_TRUE(client.ShouldPop(17));
    EXPECT_TRUE(served.centre.asked.empty());
}

TEST(PopCentre, AVerdictOtherThanOneRefusesAndIsReported) {
    ServedPopCentre served;
    const rz::UniqueHandle presence(::CreateMutexW(nullptr, FALSE, L"KPopCenterImpl_Exist"));
    ASSERT_TRUE(IsPopCentreRunning());
    served.centre.results = {{1, 1}, {4, 2}};
    KPopClientWarp client;
    EXPECT_FALSE(client.ShouldPop(17));
    EXPECT_EQ(served.centre.asked, (std::vector<std::pair<int, int>>{{1, 17}, {4, 17}, {2, 17}}));
    EXPECT_EQ(client.LastReason(), L"busy");

    served.centre.asked.clear();
    served.centre.results = {{1, 1}, {4, 1}};
    EXPECT_TRUE(client.ShouldPop(18));
    served.centre.results = {{1, 0}};
    EXPECT_TRUE(client.ShouldPop(19)) << "a centre that does not take the question lets it show";
    client.SetEnabled(false);
    served.centre.asked.clear();
    EXPECT_TRUE(client.ShouldPop(20));
    EXPECT_TRUE(served.centre.asked.empty());
    client.SetEnabled(true);
    served.centre.results = {{5, 3}, {6, 4}};
    EXPECT_EQ(client.NotifyShown(21), 3);
    EXPECT_EQ(client.NotifyClosed(21, 2), 4);
}

TEST(PopControl, ResolvesTheLibrarysPath) {
    const struct {
        const wchar_t* base;
        const wchar_t* name;
        const wchar_t* path;
    } cases[] = {
        {L"C:\\host\\", L"Dunmarel.dll", L"C:\\host\\Dunmarel.dll"},
        {L"C:\\host\\bin\\", L"../lib/./Dunmarel.dll", L"C:\\host\\lib\\Dunmarel.dll"},
        {L"C:\\host\\", L"D:\\other\\Dunmarel.dll", L"D:\\other\\Dunmarel.dll"},
        {L"\\\\server\\share\\", L"x\\..\\Dunmarel.dll", L"\\\\server\\share\\Dunmarel.dll"},
        {L"C:\\host\\", L"..\\..\\Dunmarel.dll", nullptr},
    };
    for (const auto& c : cases) {
        const auto path = ResolveLibraryPath(c.base, c.name);
        if (c.path) {
            EXPECT_EQ(path.value_or(L"-"), c.path) << c.name;
        } else {
            EXPECT_FALSE(path) << c.name;
        }
    }
}

TEST(PopControl, WithoutTheLibraryEveryPopMayShow) {
    ScratchFolder folder;
    const struct {
        std::wstring base;
        const wchar_t* name;
        int error;
    } cases[] = {
        {folder.path(), L"Dunmarel.dll", kPopControlNotLoaded},
        {L"C:\\", L"..\\Dunmarel.dll", kPopControlBadPath},
        {rz::test::TestProgramFolder(), L"fixture_library.dll", kPopControlNoExport},
    };
    for (const auto& c : cases) {
        KDll<dunmarel::IPopControl> library(c.base, c.name);
        EXPECT_EQ(library.Error(), c.error) << c.name;
        EXPECT_EQ(library.Module(), nullptr) << c.name;
        int value = 0;
        EXPECT_EQ(library.IsPopCanShow(kPopCategoryBallRecommendation, L"new_func_rcmd_glidepad_pop", value), 1);
        EXPECT_EQ(library.NotifyShow(kPopCategoryPush, L"pushtip"), 1);
        EXPECT_EQ(library.NotifyClose(1, kPopCategoryPush, L"pushtip"), 1);
        EXPECT_EQ(library.NotifyMemTip(kPopCategoryMemory, L"memtip"), 1);
    }
}

TEST(PopControl, PassesEachQuestionToItsOperation) {
    KDll<dunmarel::IPopControl> library(rz::test::TestProgramFolder(), L"bin\\..\\pop_control/./Dunmarel.dll");
    ASSERT_EQ(library.Error(), kPopControlLoaded);
    ASSERT_TRUE(library.Interface());
    int value = 0;
    EXPECT_EQ(library.IsPopCanShow(303, L"abc", value), 930303);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(library.NotifyShow(302, L"pushtip"), 730207);
    EXPECT_EQ(library.NotifyClose(4, 302, L"pushtip"), 830247);
    EXPECT_EQ(library.NotifyMemTip(300, L"m"), 630001);
    EXPECT_EQ(library.NotifyShow(302, L""), 0) << "an empty name is not reported";
    EXPECT_EQ(library.NotifyClose(4, 302, nullptr), 0);
}

TEST(PopConfig, CountsTodaysPopsByUtcDate) {
    const SYSTEMTIME today = Day(2026, 3, 4);
    EXPECT_EQ(TodayPopCountText(today, 3), L"2026-03-04@3");
    EXPECT_EQ(TodayPopCountOf(L"2026-03-04@3", today), 3);
    EXPECT_EQ(TodayPopCountOf(L"2026-03-03@3", today), 0) << "yesterday's count";
    EXPECT_EQ(TodayPopCountOf(L"garbage", today), 0);

    ScratchFolder folder;
    const KOptPopCfg config(folder.path());
    ASSERT_TRUE(rz::CreateDirectoryTree(folder / L"data"));
    ASSERT_TRUE(WriteFileBytes(folder / L"data\\popdata.ini", "[today_pop_count]\r\nmem=2001-01-01@9\r\n"));
    EXPECT_EQ(config.GetTodayPopCount(L"mem"), 0);
    config.IncTodayPopCount(L"mem");
    EXPECT_EQ(config.GetTodayPopCount(L"mem"), 1);
    config.IncTodayPopCount(L"mem");
    EXPECT_EQ(config.GetTodayPopCount(L"mem"), 2);

    EXPECT_EQ(RealtimePopKey(L"memtip", L"show_time"), L"memtip_show_time");
    EXPECT_EQ(RealtimePopKey(nullptr, L"show_time"), L"show_time");
    EXPECT_EQ(config.GetShowTime(L"memtip", 7), 7);
    config.SetShowTime(L"memtip", 5000000000LL);
    config.SetShowCount(nullptr, 4);
    EXPECT_EQ(config.GetShowTime(L"memtip"), 5000000000LL);
    EXPECT_EQ(config.GetShowCount(nullptr), 4);
    EXPECT_EQ(config.GetShowCount(L"memtip"), 0);
}

TEST(PopConfig, SwitchListValuesAreTestedAsTexts) {
    ScratchFolder folder;
    KSwitchList list;
    EXPECT_FALSE(list.Load(folder / L"kswitchlist.ini"));
    ASSERT_TRUE(WriteFileBytes(folder / L"kswitchlist.ini", "[tips]\r\nids=123\r\nname=\xE5\xA4\xA9\xE6\xB0\x94\r\n"));
    ASSERT_TRUE(list.Load(folder / L"kswitchlist.ini"));
    EXPECT_TRUE(list.HasValue(L"tips", L"ids", 12));
    EXPECT_FALSE(list.HasValue(L"tips", L"ids", 4));
    EXPECT_EQ(list.GetString(L"tips", L"name"), L"\u5929\u6c14");
    EXPECT_EQ(list.GetString(L"tips", L"none"), L"");
}

TEST(PopHistory, KeepsTheLastTenIdsForOneHolderAtATime) {
    constexpr wchar_t kKey[] = L"CLSID\\{41646D21-64F6-4fee-8FC6-AA90BEF57CF6}\\CommonPopHistory";
    RegistryScratch registry;
    registry.AdoptKey(HKEY_CLASSES_ROOT, kKey);
    ASSERT_TRUE(
        registry.SetString(HKEY_LOCAL_MACHINE, L"Software\\HalvoraCommon\\CommonPopHistory", L"kgp_history", L"7;8;"));
    {
        CommonPopHistory history;
        ASSERT_TRUE(history.Open(L"kgp_history"));
        EXPECT_EQ(history.Ids(), (std::vector<int>{7, 8})) << "copied from the earlier key";
        CommonPopHistory second;
        EXPECT_FALSE(second.Open(L"kgp_history"));
        second.Add(99);
        second.Close();
        for (int id = 1; id <= 12; ++id) history.Add(id);
        EXPECT_TRUE(history.Contains(12));
        EXPECT_FALSE(history.Contains(99));
        history.Close();
    }
    CommonPopHistory again;
    ASSERT_TRUE(again.Open(L"kgp_history"));
    EXPECT_EQ(again.Ids(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(ParsePopHistory(L"1;x;3"), (std::vector<int>{1, 0})) << "a piece without ';' is not read";
}

TEST(PopRecords, TellsStampsOfTodayOrLater) {
    const SYSTEMTIME today = Day(2026, 3, 4);
    EXPECT_FALSE(IsStampOnOrAfter(UtcSeconds(2026, 3, 3, 23), today));
    EXPECT_TRUE(IsStampOnOrAfter(UtcSeconds(2026, 3, 4, 0), today));
    EXPECT_TRUE(IsStampOnOrAfter(UtcSeconds(2027, 1, 1, 0), today));
    EXPECT_FALSE(IsStampOnOrAfter(-1, today));
    EXPECT_FALSE(IsStampOnOrAfter(INT64_MAX, today));
    EXPECT_TRUE(IsStampTodayOrLater(_time64(nullptr)));
}

TEST(PopRecords, ReadsTheTipTimestampOnlyAsA64BitValue) {
    RegistryScratch registry;
    const std::wstring path = L"Software\\KgpTestStamp";
    const uint64_t stamp = 1770000000;
    ASSERT_TRUE(registry.CreateKey(HKEY_CURRENT_USER, path));
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &key),
              ERROR_SUCCESS);
    const rz::UniqueKey owner(key);
    uint64_t value = 0;
    EXPECT_EQ(ReadRcmdTipTimestamp(key, value), ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(registry.SetDword(HKEY_CURRENT_USER, path, L"KGlidepadRcmdTipTimestamp", 5));
    EXPECT_EQ(ReadRcmdTipTimestamp(key, value), ERROR_INVALID_DATA);
    ASSERT_EQ(::RegSetValueExW(key, L"KGlidepadRcmdTipTimestamp", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&stamp),
                               sizeof(stamp)),
              ERROR_SUCCESS);
    EXPECT_EQ(ReadRcmdTipTimestamp(key, value), ERROR_SUCCESS);
    EXPECT_EQ(value, stamp);
}

TEST(PopRecords, ReadsTheCloudRecordAndKeepsTheNewestDocument) {
    ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / L"cfg.xml",
                               "<root><config forcepop=\"1\" popflag=\"2\" groupid=\"3\" mt_id=\"m\" "
                               "ccode=\"\xE4\xB8\xAD\"/></root>"));
    const PopConfigRecord record = ReadPopConfigRecord((folder / L"cfg.xml").c_str());
    EXPECT_EQ(record.forcePop, 1);
    EXPECT_EQ(record.popFlag, 2);
    EXPECT_EQ(record.groupId, 3);
    EXPECT_EQ(record.mtId, L"m");
    EXPECT_EQ(record.ccode, L"\u4e2d");
    EXPECT_EQ(ReadPopConfigRecord((folder / L"absent.xml").c_str()).groupId, 0);

    const auto write = [&](const wchar_t* name, int version, int importance) {
        const std::string xml =
            "<doc version=\"" + std::to_string(version) + "\" importance=\"" + std::to_string(importance) + "\"/>";
        EXPECT_TRUE(WriteFileBytes(folder / name, xml));
        return folder / name;
    };
    VersionImportanceDoc newest;
    EXPECT_TRUE(newest.ReadVersionImportance(write(L"a.xml", 1, 5).c_str()));
    EXPECT_FALSE(newest.ReadVersionImportance(write(L"b.xml", 1, 3).c_str()));
    EXPECT_FALSE(newest.ReadVersionImportance(write(L"c.xml", 1, 5).c_str()));
    EXPECT_TRUE(newest.ReadVersionImportance(write(L"d.xml", 2, 0).c_str()));
    EXPECT_TRUE(newest.ReadVersionImportance(write(L"e.xml", 2, 1).c_str()));
    EXPECT_FALSE(newest.ReadVersionImportance((folder / L"absent.xml").c_str()));
    EXPECT_EQ(newest.Version(), 2);
    EXPECT_EQ(newest.Importance(), 1);
    newest.Clear();
    EXPECT_EQ(newest.Document(), nullptr);
}

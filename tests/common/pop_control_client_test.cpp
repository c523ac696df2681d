#include "common/nolvet/pop_control_client.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "support/param_bag.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

using rz::test::RegistryScratch;
using rz::test::SuiteFolder;

namespace {

constexpr wchar_t kTamCommonKey[] = L"SOFTWARE\\Halvora\\TAMCommon";

std::map<std::wstring, std::wstring> ParsedEntries(const std::wstring& text) {
    KPellixParams bag;
    if (!bag.Bag() || bag.Bag()->Parse(text.c_str()) != 0) return {{L"<unparsed>", text}};
    return rz::test::BagEntries(bag.Bag());
}

// The tip manager's IPC service, keeping each request.
struct TipManager {
    std::vector<std::map<std::wstring, std::wstring>> shown;
    std::vector<std::map<std::wstring, std::wstring>> closed;
    int32_t answer = 0;
    int32_t ShowTip(pellix::IParamBag* in, pellix::IParamBag*) {
        shown.push_back(rz::test::BagEntries(in));
        return answer;
    }
    int32_t CloseTip(pellix::IParamBag* in, pellix::IParamBag*) {
        closed.push_back(rz::test::BagEntries(in));
        return 0;
    }
};

// The suite's libraries found through the registry, and the tip manager served in this process.
class ServedTipManager {
public:
    ServedTipManager() {
        EXPECT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", SuiteFolder()));
        EXPECT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, kTamCommonKey, L"ProgramPath", SuiteFolder()));
        m_server = GetIpcInterface();
        EXPECT_TRUE(m_server);
        if (!m_server) return;
        m_server->RegisterMethod(L"KFloatTipMgr", L"ShowTip",
                                 PellixExecWrap<TipManager>::Create(&manager, &TipManager::ShowTip));
        m_server->RegisterMethod(L"KFloatTipMgr", L"CloseTip",
                                 PellixExecWrap<TipManager>::Create(&manager, &TipManager::CloseTip));
        EXPECT_EQ(m_server->StartServing(L"KFloatTipMgr"), 0);
    }
    ~ServedTipManager() {
        if (!m_server) return;
        m_server->StopServing(L"KFloatTipMgr");
        m_server->RemoveObject(L"KFloatTipMgr");
    }
    TipManager manager;

private:
    RegistryScratch m_registry;
    pellix::IServer* m_server = nullptr;
};

}  // namespace

TEST(PopControlClient, WithoutTheLibraryNoPopMayShow) {
    RegistryScratch registry;
    const struct {
        const char* what;
        std::wstring folder;
        DWORD type;
    } cases[] = {
        {"no folder", L"", REG_SZ},
        {"not REG_SZ", SuiteFolder(), REG_EXPAND_SZ},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kTamCommonKey, L"ProgramPath", c.folder, c.type));
        EXPECT_EQ(PopControlDllPath(), L"") << c.what;
        EXPECT_FALSE(CanPopShow(L"push_msg_tip", 0)) << c.what;
        EXPECT_FALSE(CanFirstStartTipShow()) << c.what;
        EXPECT_FALSE(PopControlNotifyAll()) << c.what;
        KPopControlClient client;
        EXPECT_EQ(client.SetTimeout(5), -1) << c.what;
        KPopInterfaceLoader loader;
        EXPECT_FALSE(loader.Load()) << c.what;
    }
}

TEST(PopControlClient, RequestsReachTheTipManager) {
    ServedTipManager served;
    ASSERT_EQ(PopControlDllPath(), SuiteFolder() + L"nolvet.dll");
    {
        KPopControlClient client;
        ASSERT_TRUE(client.IsValid());
        client.SetPopName(L"seppdup_mem_tip");
        EXPECT_EQ(client.SetTimeout(5), 0);
        client.SetParamInt(L"softmemsize", 300);
        client.SetParamText(L"from", L"ball");
        KPellixParams extra;
        ASSERT_TRUE(extra.Bag());
        extra.Bag()->SetInt(L"both", 1);
        client.MergeBag(extra.Bag());
        served.manager.answer = -3;
        EXPECT_EQ(client.Ask(), -3) << "the tip manager's answer";
        ASSERT_EQ(served.manager.shown.size(), 1u);
        auto request = served.manager.shown[0];
        EXPECT_EQ(request[L"tipname"], L"seppdup_mem_tip");
        EXPECT_EQ(request[L"tid"], std::to_wstring(::GetCurrentThreadId()));
        EXPECT_EQ(ParsedEntries(request[L"param"]),
                  (std::map<std::wstring, std::wstring>{
                      {L"softmemsize", L"300"}, {L"memsize", L"300"}, {L"from", L"ball"}, {L"both", L"1"}}));
        EXPECT_EQ(ParsedEntries(request[L"config"]),
                  (std::map<std::wstring, std::wstring>{{L"timeout", L"5"}, {L"both", L"1"}}));

        client.Reset();
        served.manager.answer = 0;
        EXPECT_EQ(client.Ask(), 0);
        ASSERT_EQ(served.manager.shown.size(), 2u);
        EXPECT_EQ(served.manager.shown[1][L"tipname"], L"seppdup_mem_tip") << "the name stays";
        EXPECT_EQ(ParsedEntries(served.manager.shown[1][L"param"]), (std::map<std::wstring, std::wstring>{}));
    }

    EXPECT_TRUE(CanPopShow(L"push_msg_tip", 3));
    EXPECT_TRUE(PopControlNotifyAll());
    EXPECT_EQ(served.manager.closed,
              (std::vector<std::map<std::wstring, std::wstring>>{{{L"tipname", L"push_msg_tip"}, {L"reason", L"3"}},
                                                                 {{L"priority", L"-1"}, {L"reason", L"0"}}}));
    EXPECT_TRUE(::GetModuleHandleW(L"nolvet.dll")) << "the library stays loaded";
}

TEST(PopControlClient, NamesTheTipManagerLacksAreRefusedAndRecorded) {
    ServedTipManager served;
    EXPECT_FALSE(CanFirstStartTipShow());
    KPopInterfaceLoader loader;
    ASSERT_TRUE(loader.Load());
    EXPECT_EQ(loader.Interface()->ShowPop(L"SpeedupBallSwitchTip"), -1);
    EXPECT_EQ(loader.Interface()->ShowPop(L"Network_Speed_Tip"), -1) << "names are compared exactly";
    EXPECT_TRUE(served.manager.shown.empty());
    EXPECT_EQ(loader.Interface()->ShowPop(L"network_speed_tip"), 0);
    ASSERT_EQ(served.manager.shown.size(), 1u);
    EXPECT_EQ(served.manager.shown[0][L"tipname"], L"network_speed_tip");
    loader.Release();
    EXPECT_EQ(loader.Interface(), nullptr);

    const std::string log = rz::test::ReadFileBytes(SuiteFolder() + L"nolvet.log");
    EXPECT_NE(log.find("tip_first_start"), std::string::npos);
    EXPECT_NE(log.find("SpeedupBallSwitchTip"), std::string::npos);
}

TEST(PopControlClient, BagsAreCopiedAsTheyAreHandedOver) {
    ServedTipManager served;
    KPopControlClient client;
    ASSERT_TRUE(client.IsValid());
    client.SetPopName(L"olympic_tip");
    // A pointer's bytes, zeros and high bits included, as the ball hands over its interface.
    const uint8_t bytes[] = {0x10, 0x00, 0xFF, 0x80, 0x7F, 0x00, 0x00, 0x01};
    pellix::IParamBag* bag = CreatePellixParamBag();
    ASSERT_TRUE(bag);
    bag->SetBinary(L"action_notify", bytes, sizeof(bytes));
    bag->SetInt(L"shrink_dir", 3);
    client.MergeBag(bag);
    bag->Release();  // before the question, as the weather tip does
    client.SetTimeout(9);
    EXPECT_EQ(client.Ask(), 0);
    ASSERT_EQ(served.manager.shown.size(), 1u);
    for (const wchar_t* part : {L"param", L"config"}) {
        KPellixParams received;
        ASSERT_EQ(received.Bag()->Parse(served.manager.shown[0][part].c_str()), 0) << rz::WideToUtf8(part);
        uint8_t copy[16] = {};
        EXPECT_EQ(received.Bag()->GetBinary(L"action_notify", copy, sizeof(copy)), int32_t(sizeof(bytes)))
            << rz::WideToUtf8(part);
        EXPECT_EQ(std::memcmp(copy, bytes, sizeof(bytes)), 0) << rz::WideToUtf8(part);
        EXPECT_EQ(received.GetInt(L"shrink_dir", -1), 3) << rz::WideToUtf8(part);
    }
}

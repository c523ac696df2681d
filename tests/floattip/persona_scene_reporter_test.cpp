#include "floattip/k_persona_scene_reporter.h"

#include "common/module_path.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

using rz::test::WaitFor;

namespace {

constexpr wchar_t kTamCommonKey[] = L"SOFTWARE\\Halvora\\TAMCommon";

std::wstring ReadUtf16(const std::wstring& path) {
    const std::string bytes = rz::test::ReadFileBytes(path);
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

struct PersonaService {
    std::mutex lock;
    std::vector<std::wstring> calls;
    int32_t OnIpcServer(pellix::IParamBag* in, pellix::IParamBag* out) {
        const std::lock_guard guard(lock);
        calls.push_back(rz::Format(L"%d|%s|%d|%s", in->GetInt(L"funtype", -1), in->GetString(L"categoryid", L"?"),
                                   in->GetInt(L"host", -1), in->GetString(L"reserved1", L"?")));
        out->SetInt(L"result", 9);
        return 0;
    }
    size_t Count() {
        const std::lock_guard guard(lock);
        return calls.size();
    }
};

// The suite's libraries found through the registry, with the profile service served here or not.
class PersonaIpc {
public:
    explicit PersonaIpc(bool serve) {
        EXPECT_TRUE(
            m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", rz::test::SuiteFolder()));
        EXPECT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, kTamCommonKey, L"ProgramPath", rz::test::SuiteFolder()));
        if (!serve) return;
        m_server = GetIpcInterface();
        EXPECT_TRUE(m_server);
        if (!m_server) return;
        m_server->RegisterMethod(L"IPersonaIpcServer", L"OnIpcServer",
                                 PellixExecWrap<PersonaService>::Create(&service, &PersonaService::OnIpcServer));
        EXPECT_EQ(m_server->StartServing(L"IPersonaIpcServer"), 0);
    }
    ~PersonaIpc() {
        if (!m_server) return;
        m_server->StopServing(L"IPersonaIpcServer");
        m_server->RemoveObject(L"IPersonaIpcServer");
    }
    PersonaService service;

private:
    rz::test::RegistryScratch m_registry;
    pellix::IServer* m_server = nullptr;
};

}  // namespace

TEST(PersonaSceneReporter, EncodesTheExtraTextAsLowBytes) {
    const struct {
        const wchar_t* extra;
        const wchar_t* encoded;
    } cases[] = {{L"", L""}, {L"abc", L"YWJj"}, {L"\u4141z", L"QXo="}};
    for (const auto& c : cases) EXPECT_EQ(KPersonaSceneReporter::EncodeExtra(c.extra), c.encoded) << c.encoded;
    EXPECT_EQ(KPersonaSceneReporter::EventLine({L"cat", 3, L"abc"}, L"20260102"),
              L"tb_persona_scene_click,cat,3,20260102,YWJj");
}

TEST(PersonaSceneReporter, SendsThePostsInOrderToTheService) {
    PersonaIpc ipc(true);
    rz::test::ScratchFolder folder;
    {
        KPersonaSceneReporter reporter(folder.path());
        for (int host = 1; host <= 3; ++host) EXPECT_EQ(reporter.Post(L"news", host, L"abc"), 1);
        ASSERT_TRUE(WaitFor([&] { return ipc.service.Count() == 3 && reporter.Idle(); }));
    }
    EXPECT_EQ(ipc.service.calls, (std::vector<std::wstring>{L"4|news|1|YWJj", L"4|news|2|YWJj", L"4|news|3|YWJj"}));
    EXPECT_EQ(KPersonaSceneReporter::Send({L"x", 1, L""}, folder.path()), 9);
    EXPECT_FALSE(rz::FileExists(folder / L"event2.dat"));
}

TEST(PersonaSceneReporter, WritesAnEventLineWhenTheServiceIsAbsent) {
    PersonaIpc ipc(false);
    rz::test::ScratchFolder folder;
    const std::wstring events = folder / L"persona\\event2.dat";
    KPersonaSceneReporter reporter(folder / L"persona");
    reporter.Post(L"a", 1, L"abc");
    reporter.Post(L"b", 2, L"");
    ASSERT_TRUE(WaitFor([&] {
        const std::wstring text = ReadUtf16(events);
        return reporter.Idle() && std::count(text.begin(), text.end(), L'\n') == 2;
    }));
    const std::wstring text = ReadUtf16(events);
    const std::wstring date = text.substr(text.find(L",1,") + 3, 8);
    EXPECT_EQ(text, L"tb_persona_scene_click,a,1," + date + L",YWJj\r\ntb_persona_scene_click,b,2," + date + L",\r\n");
    EXPECT_EQ(date.size(), 8u);
}

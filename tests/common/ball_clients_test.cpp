#include "common/ball_clients.h"
#include "common/cmd_line_parser.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/settings_store.h"
#include "support/param_bag.h"
#include "support/registry_scratch.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace rz;
using rz::test::RegistryScratch;

namespace {

// The ball's IPC object as the tips and the weather windows reach it: it keeps the inputs of each
// call and answers the status call with whatever the test puts in `status`.
struct FakeBall {
    std::map<std::wstring, std::map<std::wstring, std::wstring>> calls;
    std::function<int32_t(pellix::IParamBag* out)> status = [](pellix::IParamBag*) { return 0; };

    int32_t Status(pellix::IParamBag* in, pellix::IParamBag* out) {
        Keep(L"GetGlidePadStatus", in);
        return status(out);
    }
    int32_t Restore(pellix::IParamBag* in, pellix::IParamBag*) { return Keep(L"RestoreSmallGlidePad", in); }
    int32_t Shrink(pellix::IParamBag* in, pellix::IParamBag*) { return Keep(L"EnableSmallGlidePadShrink", in); }
    int32_t Weather(pellix::IParamBag* in, pellix::IParamBag*) { return Keep(L"OpenBigWeatherPanel", in); }
    int32_t Keep(const wchar_t* method, pellix::IParamBag* in) {
        calls[method] = rz::test::BagEntries(in);
        return 0;
    }
};

// Serves the fake ball for the length of a test.
class ServedBall {
public:
    explicit ServedBall(FakeBall& ball) : m_server(GetIpcInterface()) {
        EXPECT_TRUE(m_server);
        if (!m_server) return;
        m_server->RegisterMethod(L"KSmallGlidePad", L"GetGlidePadStatus",
                                 PellixExecWrap<FakeBall>::Create(&ball, &FakeBall::Status));
        m_server->RegisterMethod(L"KSmallGlidePad", L"RestoreSmallGlidePad",
                                 PellixExecWrap<FakeBall>::Create(&ball, &FakeBall::Restore));
        m_server->RegisterMethod(L"KSmallGlidePad", L"EnableSmallGlidePadShrink",
                                 PellixExecWrap<FakeBall>::Create(&ball, &FakeBall::Shrink));
        m_server->RegisterMethod(L"KSmallGlidePad", L"OpenBigWeatherPanel",
                                 PellixExecWrap<FakeBall>::Create(&ball, &FakeBall::Weather));
        EXPECT_EQ(m_server->StartServing(L"KSmallGlidePad"), 0);
    }
    ~ServedBall() {
        if (!m_server) return;
        m_server->StopServing(L"KSmallGlidePad");
        m_server->RemoveObject(L"KSmallGlidePad");
    }
    ServedBall(const ServedBall&) = delete;
    ServedBall& operator=(const ServedBall&) = delete;

private:
    pellix::IServer* m_server;
};

class BallClients : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", rz::test::SuiteFolder()));
    }
    RegistryScratch registry;
};

}  // namespace

TEST_F(BallClients, ReadTheBallsStatusOnlyFromAnAnswerThatSucceeded) {
    EXPECT_EQ(GetBallHideStatus(), 0) << "no ball is served";
    EXPECT_EQ(GetBallLevel(), 0);

    const struct {
        const char* what;
        std::function<int32_t(pellix::IParamBag*)> answer;
        int hide, level;
    } cases[] = {
        {"both values",
         [](pellix::IParamBag* out) {
             out->SetInt(L"hide", 1);
             out->SetInt(L"level", 3);
             return 0;
         },
         1, 3},
        {"values missing", [](pellix::IParamBag*) { return 0; }, 0, 0},
        {"values as text",
         [](pellix::IParamBag* out) {
             out->SetString(L"hide", L"1");
             out->SetString(L"level", L"3");
             return 0;
         },
         0, 0},
        {"the method failed",
         [](pellix::IParamBag* out) {
             out->SetInt(L"hide", 1);
             out->SetInt(L"level", 3);
             return 5;
         },
         0, 0},
    };
    FakeBall ball;
    ServedBall served(ball);
    for (const auto& c : cases) {
        ball.status = c.answer;
        EXPECT_EQ(GetBallHideStatus(), c.hide) << c.what;
        EXPECT_EQ(GetBallLevel(), c.level) << c.what;
    }
    EXPECT_TRUE(ball.calls[L"GetGlidePadStatus"].empty()) << "the status call carries no inputs";
}

TEST_F(BallClients, SendTheirInputsToTheBall) {
    RestoreBall();  // no ball: nothing happens
    FakeBall ball;
    ServedBall served(ball);
    RestoreBall();
    ASSERT_EQ(ball.calls.count(L"RestoreSmallGlidePad"), 1u);
    EXPECT_TRUE(ball.calls[L"RestoreSmallGlidePad"].empty());
    EnableBallShrink(0, L"weather");
    EXPECT_EQ(ball.calls[L"EnableSmallGlidePadShrink"],
              (std::map<std::wstring, std::wstring>{{L"bEnable", L"0"}, {L"Reason", L"weather"}}));
    EnableBallShrink(1, nullptr);
    EXPECT_EQ(ball.calls[L"EnableSmallGlidePadShrink"],
              (std::map<std::wstring, std::wstring>{{L"bEnable", L"1"}, {L"Reason", L""}}));
    CallOpenBigWeatherPanel(L"showtab", 7);
    EXPECT_EQ(ball.calls[L"OpenBigWeatherPanel"],
              (std::map<std::wstring, std::wstring>{{L"from", L"7"}, {L"cmd", L"showtab"}}));
}

TEST(ShareContent, PicksOnlyAmongTheKeysNumberedWithoutAGap) {
    const struct {
        const char* what;
        const wchar_t* commandLine;
        int count;
        std::set<std::wstring> allowed;
    } cases[] = {
        {"none", L"/share:1 /img:a.png", 0, {L""}},
        {"one", L"/sharecontent1:only", 1, {L"only"}},
        {"gap after three",
         L"/sharecontent1:a /sharecontent2:b /sharecontent3:c /sharecontent5:e",
         3,
         {L"a", L"b", L"c"}},
        {"starts at two", L"/sharecontent2:b /sharecontent3:c", 0, {L""}},
        {"empty value counts", L"/sharecontent1 /sharecontent2:b", 2, {L"", L"b"}},
    };
    for (const auto& c : cases) {
        CCmdLineParser parser;
        parser.Parse(c.commandLine);
        const ShareKeyLookup lookup = [&](const std::wstring& key) { return parser.GetValue(key); };
        EXPECT_EQ(CountShareContent(lookup), c.count) << c.what;
        EXPECT_EQ(c.allowed.count(PickShareContent(lookup)), 1u) << c.what;
    }
}

TEST(ShareContent, LooksAtNoNumberPast255) {
    int asked = 0;
    const ShareKeyLookup everything = [&](const std::wstring&) {
        ++asked;
        return L"x";
    };
    EXPECT_EQ(CountShareContent(everything), 255);
    EXPECT_EQ(asked, 255);
}

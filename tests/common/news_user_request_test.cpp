#include "common/mendor/interface_loader.h"
#include "common/mendor/upd_dll_requests.h"
#include "common/module_path.h"
#include "common/pop/ab_test_dll.h"
#include "common/pop/k_news_user_request.h"
#include "common/pop/news_settings.h"
#include "common/text.h"
#include "support/loopback_http.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using suite::mendor::IFixHttpRequest;

namespace {

constexpr uint32_t kNow = 1'800'000'000;
constexpr wchar_t kAnswerValue[] = L"req_newspop";
constexpr wchar_t kTimeValue[] = L"req_newspop_time";

std::wstring SuiteFolder() { return rz::GetModuleDir(nullptr) + L"..\\suite\\"; }

bool ReadCacheValue(const wchar_t* name, DWORD& value) {
    DWORD size = sizeof(value);
    return ::RegGetValueW(HKEY_CURRENT_USER, news::kNewsKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
           ERROR_SUCCESS;
}

// The news-user request against the news path of the loopback server, with the download
// library of the suite folder; the cache values are taken away after each test.
class NewsUserRequest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_found = rz::test::FindLoopbackHttp(s_server); }
    void SetUp() override {
        ASSERT_TRUE(s_found) << "the loopback web server was not started";
        m_registry.CreateKey(HKEY_CURRENT_USER, news::kNewsKey);
        for (const wchar_t* name : {kAnswerValue, kTimeValue}) {
            m_registry.Remove(HKEY_CURRENT_USER, news::kNewsKey, name);
            m_registry.AdoptValue(HKEY_CURRENT_USER, news::kNewsKey, name);
        }
    }

    KNewsUserRequest::Sources Sources(const wchar_t* prefix, int group = felmarin::kGroupTakesPart) {
        KNewsUserRequest::Sources sources;
        sources.experiment = [group](const wchar_t*) { return group; };
        sources.baseUrl = rz::Format(L"http://127.0.0.1:%d%s", s_server.httpPort, prefix);
        sources.get = [this](const std::wstring& url, std::string& body) {
            ++m_requests;
            m_loaders.push_back(std::make_unique<rz::KInterfaceLoader<IFixHttpRequest>>());
            IFixHttpRequest* request = m_loaders.back()->Load((SuiteFolder() + L"mendor.dll").c_str()) == 0
                                           ? m_loaders.back()->get()
                                           : nullptr;
            return rz::HttpGetIntoMemory(request, url.c_str(), body);
        };
        sources.now = [this] { return m_now; };
        return sources;
    }

    static inline rz::test::LoopbackHttp s_server;
    static inline bool s_found = false;
    rz::test::RegistryScratch m_registry;
    std::vector<std::unique_ptr<rz::KInterfaceLoader<IFixHttpRequest>>> m_loaders;
    int m_requests = 0;
    uint32_t m_now = kNow;
};

}  // namespace

TEST(NewsUserCache, IsFreshForADay) {
    const struct {
        uint32_t stored;
        uint32_t answer;
        int expected;
    } cases[] = {
        {kNow, 1, 1},
        {kNow - 86400, 5, 1},
        {kNow - 86400, 0, 0},
        {kNow - 86401, 1, kNewsCacheExpired},
        {kNow + 1, 1, kNewsCacheExpired},
    };
    for (const auto& c : cases) EXPECT_EQ(NewsCacheAnswer(kNow, c.stored, c.answer), c.expected) << kNow - c.stored;
}

TEST(NewsUserCache, ReadsTheServicesAnswer) {
    const struct {
        const wchar_t* body;
        const wchar_t* errorValue;
        int returnState;
    } cases[] = {
        {L"{\"resp_common\": {\"ret\": 0}, \"material\": {\"acc\": 0}}", L"resp:0", 0},
        {L"{\"resp_common\": {\"ret\": 3}, \"material\": {\"acc\": 1}}", L"resp:3", 1},
        {L"{\"resp_common\": {\"ret\": 0}}", L"resp:0", 0},
        {L"{\"material\": {\"acc\": 1}}", L"resp:-1", 1},
        {L"{\"resp_common\": {\"ret\": \"0\"}, \"material\": {\"acc\": \"1\"}}", L"resp:-1", 0},
        {L"<html>", L"resp:parse", 0},
        {L"", L"resp:parse", 0},
    };
    for (const auto& c : cases) {
        const NewsServiceAnswer answer = ParseNewsServiceAnswer(c.body);
        EXPECT_EQ(answer.errorValue, c.errorValue) << c.body;
        EXPECT_EQ(answer.returnState, c.returnState) << c.body;
    }
    EXPECT_EQ(NewsUserUrl(L"https://news.example/", 1, 1335, L"ab"),
              L"https://news.example/api/material/get?job_id=news_pop_1335&uuid=ab");
    EXPECT_EQ(NewsUserUrl(L"https://news.example", 2, 7, L""),
              L"https://news.example/api/material/get?job_id=minisite_pop_7&uuid=");
    EXPECT_EQ(NewsUserUrl(L"", 1, 1335, L"ab"), L"");
}

TEST_F(NewsUserRequest, AsksTheServiceAndCachesItsAnswer) {
    const struct {
        const wchar_t* prefix;
        bool stops;
        const wchar_t* errorValue;
    } cases[] = {
        {L"", true, L"resp:0"},
        {L"/show", false, L"resp:0"},
        {L"/notjson", true, L"resp:parse"},
        {L"/nomaterial", true, L"resp:7"},
        {L"/nocommon", true, L"resp:-1"},
    };
    for (const auto& c : cases) {
        m_registry.Remove(HKEY_CURRENT_USER, news::kNewsKey, kAnswerValue);
        m_registry.Remove(HKEY_CURRENT_USER, news::kNewsKey, kTimeValue);
        KNewsUserRequest request(news::kNewsPop, Sources(c.prefix));
        int isRequest = -1;
        EXPECT_EQ(request.Run(isRequest), c.stops) << c.prefix;
        EXPECT_EQ(isRequest, kNewsAnswered) << c.prefix;
        EXPECT_EQ(request.errorValue(), c.errorValue) << c.prefix;
        DWORD answer = 9;
        DWORD time = 0;
        EXPECT_TRUE(ReadCacheValue(kAnswerValue, answer) && ReadCacheValue(kTimeValue, time)) << c.prefix;
        EXPECT_EQ(answer, c.stops ? 0u : 1u) << c.prefix;
        EXPECT_EQ(time, kNow) << c.prefix;
    }
}

TEST_F(NewsUserRequest, AnswersFromTheCacheForADay) {
    KNewsUserRequest first(news::kNewsPop, Sources(L""));
    int isRequest = -1;
    EXPECT_TRUE(first.Run(isRequest));
    ASSERT_EQ(m_requests, 1);

    m_now = kNow + 86400;
    KNewsUserRequest cached(news::kNewsPop, Sources(L"/show"));
    EXPECT_TRUE(cached.Run(isRequest));
    EXPECT_EQ(isRequest, kNewsFromCache);
    EXPECT_EQ(m_requests, 1);

    m_now = kNow + 86401;
    KNewsUserRequest expired(news::kNewsPop, Sources(L"/show"));
    EXPECT_FALSE(expired.Run(isRequest));
    EXPECT_EQ(isRequest, kNewsAnswered);
    EXPECT_EQ(m_requests, 2);
}

TEST_F(NewsUserRequest, AFailedTransferShowsAndIsNotCached) {
    KNewsUserRequest request(news::kNewsPop, Sources(L"/missing"));
    int isRequest = -1;
    EXPECT_FALSE(request.Run(isRequest));
    EXPECT_EQ(isRequest, kNewsRequestFailed);
    EXPECT_TRUE(request.errorValue().starts_with(L"curl:")) << request.errorValue();
    EXPECT_NE(request.errorValue(), L"curl:0");
    DWORD answer = 0;
    EXPECT_FALSE(ReadCacheValue(kAnswerValue, answer));
}

TEST_F(NewsUserRequest, AsksNothingOutsideTheExperimentsOrWithoutAService) {
    int isRequest = -1;
    KNewsUserRequest outside(news::kNewsPop, Sources(L"", 1));
    EXPECT_FALSE(outside.Run(isRequest));
    EXPECT_EQ(isRequest, kNewsNotAsked);

    KNewsUserRequest::Sources noService = Sources(L"");
    noService.baseUrl.clear();
    KNewsUserRequest unset(news::kNewsPop, noService);
    EXPECT_FALSE(unset.Run(isRequest));
    EXPECT_EQ(isRequest, kNewsNotAsked);
    EXPECT_EQ(m_requests, 0);
}

TEST(ExperimentLibrary, AnswersTheGroupOfItsFileAndZeroWithoutIt) {
    const rz::test::ScratchFolder folder;
    EXPECT_EQ(GetExperiment(L"{F16BD015-A355-4c55-8AAE-09BDF5AA8DEE}", folder.path()), 0);
    ASSERT_TRUE(::CopyFileW((SuiteFolder() + L"felmarin.dll").c_str(), (folder / L"felmarin.dll").c_str(), FALSE));
    folder.Put(L"felmarin.ini", "[groups]\r\n{EC6A4E8A-9419-41d8-BB39-404988FBB21F}=2\r\n");
    EXPECT_EQ(GetExperiment(L"{EC6A4E8A-9419-41d8-BB39-404988FBB21F}", folder.path()), felmarin::kGroupTakesPart);
    EXPECT_EQ(GetExperiment(L"{F16BD015-A355-4c55-8AAE-09BDF5AA8DEE}", folder.path()), 0);
    EXPECT_EQ(GetExperiment(L"{EC6A4E8A-9419-41d8-BB39-404988FBB21F}", SuiteFolder()), 0);
}

#include "common/http/http_client.h"
#include "common/handle.h"
#include "common/text.h"
#include "support/loopback_http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace rz;
using rz::test::LoopbackHttp;

namespace {

std::wstring TempFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"http_client_" + name;
}

std::string ReadFile(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HttpDownload : public ::testing::TestWithParam<KHttpClient::Stack> {
protected:
    // The test authority is trusted before the first secure request, as the system's chain
    // engine may read the trusted roots only once.
    static void SetUpTestSuite() {
        s_found = test::FindLoopbackHttp(s_server);
        if (s_found) s_trust = std::make_unique<test::TrustedAuthority>(s_server.authority);
    }
    static void TearDownTestSuite() { s_trust.reset(); }

    void SetUp() override {
        ASSERT_TRUE(s_found) << "the loopback web server was not started";
        ASSERT_TRUE(s_trust->added()) << "could not trust the test authority";
        ASSERT_TRUE(m_client.InitStack(GetParam()));
    }
    static std::wstring Url(const wchar_t* scheme, const wchar_t* host, int port, const wchar_t* path) {
        return Format(L"%s://%s:%d%s", scheme, host, port, path);
    }

    static inline LoopbackHttp s_server;
    static inline bool s_found = false;
    static inline std::unique_ptr<test::TrustedAuthority> s_trust;
    KHttpClient m_client;
};

TEST_P(HttpDownload, SucceedsOnlyForACompleteBody) {
    const std::string body = test::LoopbackSampleBody();
    enum Port { Http, Trusted, Untrusted, Closed };
    const struct {
        const wchar_t* what;
        const wchar_t* scheme;
        Port port;
        const wchar_t* path;
        bool ok;
        size_t bytesKept;  // of the sample body, at the start of the file
    } cases[] = {
        {L"with its length", L"http", Http, L"/file", true, body.size()},
        {L"query reaches the server, which knows no such path", L"http", Http, L"/file?a=1", false, 0},
        {L"without a length, ended by the server", L"http", Http, L"/nolength", true, body.size()},
        {L"followed redirection", L"http", Http, L"/moved", true, body.size()},
        {L"missing file", L"http", Http, L"/missing", false, 0},
        {L"redirection without a target", L"http", Http, L"/found", false, 0},
        {L"cut half-way with a length", L"http", Http, L"/cut", false, 2000},
        {L"nobody listening", L"http", Closed, L"/file", false, 0},
        {L"trusted certificate, scheme in capitals", L"HTTPS", Trusted, L"/file", true, body.size()},
        {L"trusted certificate", L"https", Trusted, L"/file", true, body.size()},
        {L"untrusted certificate", L"https", Untrusted, L"/file", false, 0},
        {L"plain request to a secure port", L"http", Trusted, L"/file", false, 0},
    };
    for (const auto& c : cases) {
        const int ports[] = {s_server.httpPort, s_server.trustedTlsPort, s_server.untrustedTlsPort, 1};
        const std::wstring url = Url(c.scheme, L"localhost", ports[c.port], c.path);
        const std::wstring target = TempFile(L"case.bin");
        EXPECT_EQ(m_client.Download(url.c_str(), target.c_str()), c.ok) << c.what;
        // What arrived stays in the file, also when the download failed.
        const std::string got = ReadFile(target);
        EXPECT_EQ(got.size(), c.bytesKept) << c.what;
        EXPECT_TRUE(body.compare(0, got.size(), got) == 0) << c.what;
        ::DeleteFileW(target.c_str());
    }
}

TEST_P(HttpDownload, RefusesWhatItCannotRequestOrWrite) {
    const std::wstring good = Url(L"http", L"127.0.0.1", s_server.httpPort, L"/file");
    const std::wstring target = TempFile(L"refused.bin");
    EXPECT_FALSE(m_client.Download(L"not an address", target.c_str()));
    EXPECT_FALSE(m_client.Download(nullptr, target.c_str()));
    EXPECT_FALSE(m_client.Download(good.c_str(), TempFile(L"no_such_folder\\x.bin").c_str()));
    EXPECT_FALSE(m_client.Download(good.c_str(), nullptr));
    ::DeleteFileW(target.c_str());

    KHttpClient uninitialised;
    EXPECT_FALSE(uninitialised.Download(good.c_str(), target.c_str()));
    ::DeleteFileW(target.c_str());
}

INSTANTIATE_TEST_SUITE_P(BothStacks, HttpDownload,
                         ::testing::Values(KHttpClient::Stack::WinHttp, KHttpClient::Stack::WinInet),
                         [](const auto& info) {
                             return info.param == KHttpClient::Stack::WinHttp ? "WinHttp" : "WinInet";
                         });

TEST(HttpClient, PrefersWinHttpAndSplitsAddresses) {
    KHttpClient client;
    ASSERT_TRUE(client.Init());
    EXPECT_TRUE(client.UsesWinHttp());
    for (const auto stack : {KHttpClient::Stack::WinHttp, KHttpClient::Stack::WinInet}) {
        ASSERT_TRUE(client.InitStack(stack));
        http::UrlParts parts;
        ASSERT_TRUE(client.SplitUrl(L"HTTPS://Example.test:8443/a/b.zip?x=1", parts));
        EXPECT_TRUE(parts.secure);
        EXPECT_EQ(parts.host, L"Example.test");
        EXPECT_EQ(parts.port, 8443);
        EXPECT_EQ(parts.path, L"/a/b.zip?x=1");
        ASSERT_TRUE(client.SplitUrl(L"http://host.test/", parts));
        EXPECT_FALSE(parts.secure);
        EXPECT_EQ(parts.port, 80);
        EXPECT_FALSE(client.SplitUrl(nullptr, parts));
    }
}

TEST(HttpClient, DownloadsToAFileInOneCall) {
    LoopbackHttp server;
    ASSERT_TRUE(test::FindLoopbackHttp(server));
    const std::wstring target = TempFile(L"one_call.bin");
    EXPECT_TRUE(HttpDownloadToFile(Format(L"http://127.0.0.1:%d/file", server.httpPort).c_str(), target.c_str()));
    EXPECT_TRUE(ReadFile(target) == test::LoopbackSampleBody());
    EXPECT_FALSE(DownloadUrlToFile(Format(L"http://127.0.0.1:%d/gone", server.httpPort).c_str(), target.c_str()));
    EXPECT_EQ(ReadFile(target), "");
    ::DeleteFileW(target.c_str());
}

}  // namespace

#include "common/mendor/proxy_settings.h"
#include "common/mendor/velm_fix_proxy.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

TEST(ProxySettings, ReadsTheSystemProxyText) {
    const struct {
        const char* server;
        ProxyKind kind;
        bool found;
        const char* host;
        const char* port;
    } cases[] = {
        {"proxy.test:8080", ProxyKind::Http, true, "proxy.test", "8080"},
        {"proxy.test:8080", ProxyKind::Socks, true, "proxy.test", "8080"},
        {"http=h1:81;https=h2:82", ProxyKind::Http, true, "h1", "81"},
        {"http=h1:81;https=h2:82", ProxyKind::Socks, false, "", ""},
        {"https=h2:82;socks=s1", ProxyKind::Socks, true, "s1", "1080"},
        {"HTTP=Proxy.Test", ProxyKind::Http, true, "proxy.test", "80"},
        {"ftp=f:21;Socks=S:9", ProxyKind::Socks, true, "s", "9"},
    };
    for (const auto& c : cases) {
        std::string host, port;
        EXPECT_EQ(ParseProxyServerText(c.server, c.kind, host, port), c.found) << c.server;
        if (!c.found) continue;
        EXPECT_EQ(host, c.host) << c.server;
        EXPECT_EQ(port, c.port) << c.server;
    }
}

class UpdateProxy : public ::testing::Test {
protected:
    void Set(const wchar_t* name, DWORD value) {
        ASSERT_TRUE(m_registry.SetDword(HKEY_LOCAL_MACHINE, kUpdateSettingsKey, name, value));
    }
    void Set(const wchar_t* name, const wchar_t* text) {
        ASSERT_TRUE(m_registry.SetString(HKEY_LOCAL_MACHINE, kUpdateSettingsKey, name, text));
    }
    void SetOwnProxy(DWORD mode) {
        Set(L"Update Use Proxy", 1);
        Set(L"Update Proxy Method", 2);
        Set(L"Update Proxy Mode", mode);
        Set(L"Update Proxy Host", L"proxy.test");
        Set(L"Update Proxy Port", 3128);
        Set(L"Update Proxy Authorization", 1);
        Set(L"Update Proxy User Name", L"user");
        Set(L"Update Proxy Password", L"secret");
    }
    test::RegistryScratch m_registry;
};

TEST_F(UpdateProxy, ReadsTheSuitesOwnProxy) {
    SetOwnProxy(kUpdateProxyHttp);
    UpdateProxySettings settings;
    ASSERT_TRUE(ReadUpdateProxySettings(settings));
    EXPECT_EQ(settings.type, kUpdateProxyHttp);
    EXPECT_EQ(settings.host, "proxy.test");
    EXPECT_EQ(settings.port, "3128");
    EXPECT_TRUE(settings.authenticate);
    EXPECT_EQ(settings.userName, "user");
    EXPECT_EQ(settings.password, "secret");

    m_registry.Remove(HKEY_LOCAL_MACHINE, kUpdateSettingsKey, L"Update Proxy Port");
    EXPECT_FALSE(ReadUpdateProxySettings(settings)) << "no port: no proxy at all";
    Set(L"Update Proxy Port", 3128);
    Set(L"Update Use Proxy", DWORD(0));
    EXPECT_FALSE(ReadUpdateProxySettings(settings));
    Set(L"Update Use Proxy", 1);
    Set(L"Update Proxy Method", 3);
    EXPECT_FALSE(ReadUpdateProxySettings(settings));
}

TEST_F(UpdateProxy, TakesTheSystemProxyWhenAsked) {
    Set(L"Update Use Proxy", 1);
    Set(L"Update Proxy Method", 1);
    ASSERT_TRUE(m_registry.SetDword(HKEY_CURRENT_USER, kInternetSettingsKey, L"ProxyEnable", 1));
    ASSERT_TRUE(m_registry.SetString(HKEY_CURRENT_USER, kInternetSettingsKey, L"ProxyServer", L"https=h2:82;Socks=S1"));
    UpdateProxySettings settings;
    ASSERT_TRUE(ReadUpdateProxySettings(settings));
    EXPECT_EQ(settings.type, kUpdateProxySocks);
    EXPECT_EQ(settings.host, "s1");
    EXPECT_EQ(settings.port, "1080");

    ASSERT_TRUE(m_registry.SetString(HKEY_CURRENT_USER, kInternetSettingsKey, L"ProxyServer", L"https=h2:82"));
    ASSERT_TRUE(ReadUpdateProxySettings(settings)) << "taken, though it names no server";
    EXPECT_EQ(settings.type, 0);
    EXPECT_EQ(settings.host, "");

    ASSERT_TRUE(m_registry.SetDword(HKEY_CURRENT_USER, kInternetSettingsKey, L"ProxyEnable", 0));
    EXPECT_FALSE(ReadUpdateProxySettings(settings));
}

TEST_F(UpdateProxy, HandsTheLibraryItsServerAndCredentials) {
    const struct {
        DWORD mode;
        int type;
    } cases[] = {{kUpdateProxyHttp, suite::mendor::kProxyHttp},
                 {kUpdateProxySocks, suite::mendor::kProxySocks},
                 {3, suite::mendor::kProxyNone}};
    for (const auto& c : cases) {
        SetOwnProxy(c.mode);
        RefPtr<suite::mendor::IFixProxy> proxy(new mendor::KVelmFixProxy());
        suite::mendor::IFixServer* server = nullptr;
        ASSERT_EQ(proxy->GetServer(&server), S_OK);
        auto heldServer = RefPtr<suite::mendor::IFixServer>::Adopt(server);
        EXPECT_EQ(server->Type(), c.type) << c.mode;
        EXPECT_STREQ(server->Host(), L"proxy.test");
        EXPECT_EQ(server->Port(), 3128);
        suite::mendor::IFixAuth* auth = nullptr;
        ASSERT_EQ(proxy->GetAuth(&auth), S_OK);
        auto heldAuth = RefPtr<suite::mendor::IFixAuth>::Adopt(auth);
        EXPECT_STREQ(auth->UserName(), L"user");
        EXPECT_STREQ(auth->Password(), L"secret");
        EXPECT_EQ(proxy->GetAuth(nullptr), E_INVALIDARG);
    }
    Set(L"Update Use Proxy", DWORD(0));
    RefPtr<suite::mendor::IFixProxy> none(new mendor::KVelmFixProxy());
    suite::mendor::IFixServer* server = reinterpret_cast<suite::mendor::IFixServer*>(1);
    EXPECT_EQ(none->GetServer(&server), E_NOINTERFACE);
    EXPECT_EQ(server, nullptr);
}

}  // namespace

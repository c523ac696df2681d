// The proxy that the suite's downloads go through: from the suite's update settings, which may
// point at the system's Internet Settings.
#pragma once

#include <string>
#include <string_view>

namespace rz {

// Texts in the thread's ANSI code page, as the suite's settings dialog wrote them.
struct UpdateProxySettings {
    int type = 0;  // kUpdateProxyHttp, kUpdateProxySocks, or another value for none
    std::string host;
    std::string port;  // decimal
    bool authenticate = false;
    std::string userName;
    std::string password;
};
inline constexpr int kUpdateProxyHttp = 1;
inline constexpr int kUpdateProxySocks = 5;

inline constexpr wchar_t kUpdateSettingsKey[] = L"SOFTWARE\\Halvora\\TAMCommon\\Update";
inline constexpr wchar_t kInternetSettingsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

enum class ProxyKind { Http, Socks };

// True when the update settings ask for a proxy and name one; false for no proxy.
bool ReadUpdateProxySettings(UpdateProxySettings& settings);
// "ProxyEnable" of the user's Internet Settings; 0 when it cannot be read.
[[nodiscard]] unsigned long IsSystemProxyEnabled();
// "ProxyServer" of the user's Internet Settings as stored.
bool ReadSystemProxyServer(std::string& server);
// The system's proxy for one kind of traffic, lower-cased.
bool ParseSystemProxy(ProxyKind kind, std::string& host, std::string& port);
// The same from a "ProxyServer" text: "host:port" for every protocol, or a list such as
// "http=h1:81;https=h2:82". Without a port, HTTP takes 80 and SOCKS 1080.
bool ParseProxyServerText(std::string_view server, ProxyKind kind, std::string& host, std::string& port);

}  // namespace rz

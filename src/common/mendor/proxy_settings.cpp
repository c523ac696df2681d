#include "common/mendor/proxy_settings.h"

#include "common/reg_key.h"
#include "common/text.h"

#include <algorithm>

namespace rz {
namespace {

constexpr DWORD kUseProxy = 1;
constexpr DWORD kMethodSystem = 1;
constexpr DWORD kMethodOwn = 2;
// The suite reads its texts into buffers of this many characters; a longer value does not fit.
constexpr size_t kTextBufferChars = 260;
constexpr size_t kProxyServerBytes = 1024;

bool QueryText(const KRegKey& key, const wchar_t* name, std::wstring& text) {
    return key.QueryString(name, text) && text.size() < kTextBufferChars;
}

std::string Ansi(const std::wstring& text) { return WideToCodePage(text, CP_THREAD_ACP); }

}  // namespace

bool ParseProxyServerText(std::string_view server, ProxyKind kind, std::string& host, std::string& port) {
    std::string text(server);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    const std::string prefix = kind == ProxyKind::Http ? "http=" : "socks=";
    std::string entry;
    const size_t found = text.find(prefix);
    if (found != std::string::npos) {
        const size_t start = found + prefix.size();
        entry = text.substr(start, text.find(';', start) - start);
    } else if (text.find('=') != std::string::npos) {
        return false;
    } else {
        entry = text;
    }
    const size_t colon = entry.find(':');
    if (colon == std::string::npos) {
        host = entry;
        port = kind == ProxyKind::Http ? "80" : "1080";
    } else {
        host = entry.substr(0, colon);
        port = entry.substr(colon + 1);
    }
    return true;
}

unsigned long IsSystemProxyEnabled() {
    KRegKey key;
    DWORD enabled = 0;
    if (!key.OpenExisting(HKEY_CURRENT_USER, kInternetSettingsKey, KEY_QUERY_VALUE) ||
        !key.QueryDWORD(L"ProxyEnable", enabled))
        return 0;
    return enabled;
}

bool ReadSystemProxyServer(std::string& server) {
    KRegKey key;
    std::wstring text;
    if (!key.OpenExisting(HKEY_CURRENT_USER, kInternetSettingsKey, KEY_QUERY_VALUE) ||
        !key.QueryString(L"ProxyServer", text) || text.size() * sizeof(wchar_t) >= kProxyServerBytes)
        return false;
    server = Ansi(text);
    return true;
}

bool ParseSystemProxy(ProxyKind kind, std::string& host, std::string& port) {
    std::string server;
    return ReadSystemProxyServer(server) && ParseProxyServerText(server, kind, host, port);
}

bool ReadUpdateProxySettings(UpdateProxySettings& settings) {
    KRegKey key;
    DWORD use = 0;
    if (!key.OpenExisting(HKEY_LOCAL_MACHINE, kUpdateSettingsKey, KEY_QUERY_VALUE) ||
        !key.QueryDWORD(L"Update Use Proxy", use) || use != kUseProxy)
        return false;
    DWORD method = 0;
    key.QueryDWORD(L"Update Proxy Method", method);

    if (method == kMethodSystem) {
        if (!IsSystemProxyEnabled()) return false;
        UpdateProxySettings system;
        if (ParseSystemProxy(ProxyKind::Http, system.host, system.port))
            system.type = kUpdateProxyHttp;
        else if (ParseSystemProxy(ProxyKind::Socks, system.host, system.port))
            system.type = kUpdateProxySocks;
        else
            system = {};
        settings = std::move(system);
        return true;
    }
    if (method != kMethodOwn) return false;

    DWORD mode = 0, port = 0, authorization = 0;
    std::wstring host, userName, password;
    if (!key.QueryDWORD(L"Update Proxy Mode", mode) || !QueryText(key, L"Update Proxy Host", host) ||
        !key.QueryDWORD(L"Update Proxy Port", port) || !key.QueryDWORD(L"Update Proxy Authorization", authorization))
        return false;
    if (authorization &&
        (!QueryText(key, L"Update Proxy User Name", userName) || !QueryText(key, L"Update Proxy Password", password)))
        return false;
    settings.type = int(mode);
    settings.host = Ansi(host);
    settings.port = std::to_string(port);
    settings.authenticate = authorization != 0;
    settings.userName = Ansi(userName);
    settings.password = Ansi(password);
    return true;
}

}  // namespace rz

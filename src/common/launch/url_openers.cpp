#include "common/launch/url_openers.h"

#include "common/product_config/util_library.h"

#include "common/command_line.h"
#include "common/launch/console_user_launch.h"
#include "common/module_path.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/win.h"

#include <mutex>

namespace rz {

namespace {

constexpr wchar_t kTrayExeName[] = L"ombrel.exe";
constexpr wchar_t kBesklarExeName[] = L"besklar.exe";

}  // namespace

std::wstring GetSuiteProgramPathCached() {
    static std::mutex mutex;
    static std::wstring folder;
    std::lock_guard<std::mutex> lock(mutex);
    if (folder.empty()) folder = GetSuiteInstallDir();
    return folder;
}

bool GetTrayExePath(std::wstring& path) {
    const std::wstring folder = GetSuiteProgramPathCached();
    if (folder.empty()) return false;
    path = folder + kTrayExeName;
    return true;
}

std::wstring PercentEncodeForCommandLine(std::wstring_view text) {
    std::wstring encoded;
    encoded.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L' ' || c == L'"' || c < 0x20 || c == 0x7F) {
            encoded += Format(L"%%%02X", static_cast<unsigned>(c));
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::wstring AurlParameters(std::wstring_view url) { return L"/aurl:" + PercentEncodeForCommandLine(url); }

std::wstring Url2Parameters(std::wstring_view url) { return L"/url2:\"" + PercentEncodeForCommandLine(url) + L"\""; }

std::wstring BesklarParameters(std::wstring_view source, std::wstring_view url) {
    return L"-openurl /from:" + PercentEncodeForCommandLine(source) + L" /url:\"" + PercentEncodeForCommandLine(url) +
           L"\"";
}

int OpenUrlWithAurl(const wchar_t* url) {
    std::wstring tray;
    if (!url || !GetTrayExePath(tray)) return -1;
    const std::wstring parameters = AurlParameters(VelmTransferUrl(url));
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", QuoteArgument(tray).c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
    return result > 32 ? 0 : -1;
}

int OpenUrlWithUrl2(const wchar_t* url) {
    std::wstring tray;
    if (!url || !GetTrayExePath(tray)) return -1;
    return RunProcessAsConsoleUser(tray.c_str(), Url2Parameters(VelmTransferUrl(url)).c_str());
}

int OpenUrlByBesklar(const wchar_t* url, const wchar_t* source) {
    if (!url || !source) return -1;
    const std::wstring folder = GetSuiteProgramPathCached();
    const std::wstring helper = folder + kBesklarExeName;
    if (folder.empty() || !FileExists(helper)) return -1;
    return RunProcessAsConsoleUser(QuoteArgument(helper).c_str(),
                                   BesklarParameters(source, VelmTransferUrl(url)).c_str());
}

}  // namespace rz

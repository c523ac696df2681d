#include "common/launch/microblog_share.h"

#include "common/product_config/util_library.h"

#include "common/command_line.h"
#include "common/ini/ini_wrap_ex.h"
#include "common/launch_helpers.h"
#include "common/module_path.h"
#include "common/text.h"
#include "common/win.h"

#include <shellapi.h>

#include <mutex>

namespace rz {

namespace {

constexpr wchar_t kShareToolName[] = L"pivallo.exe";
constexpr wchar_t kShareFolder[] = L"\\data\\share";
constexpr wchar_t kShareFile[] = L"\\shareglidepad.ini";
constexpr wchar_t kShareSection[] = L"weibo";

}  // namespace

std::wstring OneLineIniValue(std::wstring_view value) {
    std::wstring line(value);
    for (auto& c : line) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    return line;
}

std::wstring GetHostFolderCached() {
    static std::mutex mutex;
    static std::wstring folder;
    std::lock_guard<std::mutex> lock(mutex);
    if (folder.empty()) {
        folder = GetExeDir();
        while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    }
    return folder;
}

bool WriteMicroblogPost(const std::wstring& hostFolder, const wchar_t* text, const wchar_t* imagePath,
                        const wchar_t* linkText, const wchar_t* linkAddress, MicroblogSharePlaces& places) {
    if (hostFolder.empty()) return false;
    places.toolPath = hostFolder + L"\\" + kShareToolName;
    if (!FileExists(places.toolPath)) return false;
    const std::wstring folder = hostFolder + kShareFolder;
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    places.iniPath = folder + kShareFile;

    KIniWrapEx post;
    post.LoadFile(places.iniPath.c_str(), ini::kIniUtf8);
    post.SetString(kShareSection, L"text", OneLineIniValue(text ? text : L""));
    post.SetString(kShareSection, L"image", OneLineIniValue(imagePath ? imagePath : L""));
    post.SetString(kShareSection, L"urlparam", OneLineIniValue(linkAddress ? VelmTransferUrl(linkAddress) : L""));
    post.SetString(kShareSection, L"urltext", OneLineIniValue(linkText ? linkText : L""));
    return post.SaveFile(places.iniPath.c_str(), ini::kIniUtf8);
}

bool StartShareTool(int type, const wchar_t* iniPath, const wchar_t* toolPath, int product, int source) {
    if (!iniPath || !toolPath || !FileExists(iniPath) || !FileExists(toolPath)) return false;
    // The ini path lies below the host's own folder; quoted, a blank in it stays inside the switch.
    const std::wstring parameters =
        Format(L"/t=%d /p=%d /s=%d /d=%s /f=%d", type, product, source, QuoteArgument(iniPath).c_str(), 0);
    const auto started = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", toolPath, parameters.c_str(), nullptr, SW_SHOWNORMAL));
    return started > 32;
}

bool ShareToMicroblog(const wchar_t* text, const wchar_t* imagePath, int, int source, int product,
                      const wchar_t* linkText, int type, const wchar_t* linkAddress) {
    MicroblogSharePlaces places;
    if (!WriteMicroblogPost(GetHostFolderCached(), text, imagePath, linkText, linkAddress, places)) return false;
    return StartShareTool(type, places.iniPath.c_str(), places.toolPath.c_str(), product, source);
}

}  // namespace rz

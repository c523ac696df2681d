#include "glidepad/boot_opt_push_news.h"

#include "common/module_path.h"
#include "common/safe_path.h"
#include "common/xml/xml_wrapper.h"

#include <optional>

namespace rz {

namespace {

constexpr wchar_t kHistoryFile[] = L"data\\push_news_bootoptpop\\History.ini";
constexpr wchar_t kNewsFolder[] = L"data\\push_news_bootoptpop\\temp\\";
// The news id is a file name: at most MAX_PATH characters.
constexpr DWORD kNewsIdLimit = MAX_PATH;

std::wstring CurrentNewsId(const std::wstring& historyFile) {
    wchar_t id[kNewsIdLimit + 1] = {};
    ::GetPrivateProfileStringW(L"news", L"item0", L"", id, kNewsIdLimit + 1, historyFile.c_str());
    return id;
}

}  // namespace

bool LoadBootOptPushNews(const std::wstring& rootFolder, std::vector<BootOptNewsItem>& items) {
    const std::wstring id = CurrentNewsId(rootFolder + kHistoryFile);
    if (id.empty()) return true;
    // The id comes from a file that other programs write: it may name only a folder below "temp".
    const std::optional<std::wstring> file = ConfinePath(rootFolder + kNewsFolder, id + L"\\c.xml");
    if (!file || !FileExists(*file)) return true;

    KXmlWrapper xml;
    if (!xml.LoadFile(file->c_str())) return false;
    if (!xml.SelectChildPath("boot\\item")) return false;
    items.clear();
    do {
        BootOptNewsItem item;
        xml.GetAttribute("url", item.url);
        xml.GetAttribute("caption", item.caption);
        items.push_back(std::move(item));
    } while (items.size() < kBootOptNewsLimit && xml.ToNextSibling());
    return true;
}

bool LoadBootOptPushNews(std::vector<BootOptNewsItem>& items) {
    return LoadBootOptPushNews(GetModuleDir(nullptr), items);
}

}  // namespace rz

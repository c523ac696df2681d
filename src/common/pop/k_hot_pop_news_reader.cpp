#include "common/pop/k_hot_pop_news_reader.h"

#include "common/safe_path.h"
#include "common/text.h"
#include "common/whole_file.h"
#include "common/win.h"
#include "common/xml/xml_wrapper.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr int64_t kFreshSeconds = 86400;
constexpr size_t kHistoryLength = 30;
constexpr wchar_t kSettingsSection[] = L"com";

std::wstring ProfileText(const wchar_t* key, const std::wstring& file) {
    wchar_t value[MAX_PATH] = {};
    if (file.empty()) return {};
    ::GetPrivateProfileStringW(kSettingsSection, key, L"", value, MAX_PATH, file.c_str());
    return value;
}

// Without a folder there is no package; an empty path would make the profile functions read the
// system's own ini file.
int ProfileInt(const wchar_t* key, int fallback, const std::wstring& file) {
    if (file.empty()) return fallback;
    return int(::GetPrivateProfileIntW(kSettingsSection, key, fallback, file.c_str()));
}

// The package names its page with a bare file name; anything else could reach any file.
bool IsBareFileName(const std::wstring& name) {
    return name.find_first_of(L"\\/") == std::wstring::npos && rz::IsConfinedRelativePath(name);
}

std::wstring Attribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? rz::Utf8ToWide(value) : std::wstring();
}

}  // namespace

std::wstring GetHotPopFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) || !folder[0])
        return {};
    return std::wstring(folder) + L"\\halvora\\minisite\\hotpop\\";
}

KHotPopNewsReader::KHotPopNewsReader() : KHotPopNewsReader(GetHotPopFolder()) {}

KHotPopNewsReader::KHotPopNewsReader(std::wstring folder)
    : m_folder(std::move(folder)),
      m_settingsPath(m_folder.empty() ? std::wstring() : rz::JoinPath(m_folder, L"trovil.dat")),
      m_historyPath(m_folder.empty() ? std::wstring() : rz::JoinPath(m_folder, L"news_reader_record.xml")) {}

int KHotPopNewsReader::Load(HotPopNews& headline) { return Load(headline, _time64(nullptr)); }

int KHotPopNewsReader::Load(HotPopNews& headline, int64_t now) {
    m_pagePath.clear();
    m_offered.clear();
    m_headlines.clear();
    m_lastOffered.clear();
    m_result = kChosen;
    if (ProfileInt(L"switch", 1, m_settingsPath) == 0) return m_result;
    if ((m_result = CheckPackage(now)) != kChosen) return m_result;
    ReadHistory();
    if ((m_result = ReadPage()) != kChosen) return m_result;

    const auto fresh = std::find_if(m_headlines.begin(), m_headlines.end(), [&](const HotPopNews& news) {
        return std::find(m_offered.begin(), m_offered.end(), news.title) == m_offered.end();
    });
    if (fresh == m_headlines.end()) return m_result = kAllOffered;
    headline = *fresh;
    m_offered.push_back(fresh->title);
    m_lastOffered = fresh->title;
    WriteHistory();
    return m_result;
}

int KHotPopNewsReader::CheckPackage(int64_t now) {
    const int made = ProfileInt(L"t", 0, m_settingsPath);
    if (made == 0) return kNoTime;
    if (now - made > kFreshSeconds) return kStale;
    const std::wstring page = ProfileText(L"p", m_settingsPath);
    if (page.empty() || !IsBareFileName(page)) return kNoPage;
    m_pagePath = rz::JoinPath(m_folder, page);
    const DWORD attributes = ::GetFileAttributesW(m_pagePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return kNoPage;
    return kChosen;
}

void KHotPopNewsReader::ReadHistory() {
    KXmlWrapper history;
    if (!history.LoadFile(m_historyPath.c_str())) return;
    const TiXmlElement* root = history.Document().RootElement();
    if (!root) return;
    if (const TiXmlElement* list = root->FirstChildElement("history")) {
        for (const TiXmlElement* news = list->FirstChildElement("news"); news;
             news = news->NextSiblingElement("news")) {
            std::wstring title = Attribute(news, "title");
            if (!title.empty()) m_offered.push_back(std::move(title));
        }
    }
    if (const TiXmlElement* last = root->FirstChildElement("lastnews")) m_lastOffered = Attribute(last, "title");
}

int KHotPopNewsReader::ReadPage() {
    KXmlWrapper page;
    if (!page.LoadFile(m_pagePath.c_str())) return kPageUnreadable;
    const TiXmlElement* root = page.Document().RootElement();
    const TiXmlElement* pages = root ? root->FirstChildElement("multi_page") : nullptr;
    if (!pages) return kNoPageList;
    const TiXmlElement* first = pages->FirstChildElement("page_0");
    const TiXmlElement* group = first ? first->FirstChildElement("NewsGroup") : nullptr;
    if (group) {
        for (const TiXmlElement* item = group->FirstChildElement("NewsItem"); item;
             item = item->NextSiblingElement("NewsItem")) {
            const char* title = item->Attribute("title");
            const char* link = item->Attribute("link");
            if (title && link) m_headlines.push_back({rz::Utf8ToWide(title), rz::Utf8ToWide(link)});
        }
    }
    return m_headlines.empty() ? kNoHeadline : kChosen;
}

bool KHotPopNewsReader::WriteHistory() const {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
    auto* root = new TiXmlElement("root");
    document.LinkEndChild(root);
    auto* history = new TiXmlElement("history");
    root->LinkEndChild(history);
    const size_t skip = m_offered.size() > kHistoryLength ? m_offered.size() - kHistoryLength : 0;
    for (auto it = m_offered.begin() + ptrdiff_t(skip); it != m_offered.end(); ++it) {
        auto* news = new TiXmlElement("news");
        news->SetAttribute("title", rz::WideToUtf8(*it).c_str());
        history->LinkEndChild(news);
    }
    auto* last = new TiXmlElement("lastnews");
    last->SetAttribute("title", rz::WideToUtf8(m_lastOffered).c_str());
    root->LinkEndChild(last);
    TiXmlPrinter printer;
    document.Accept(&printer);
    // A failed write keeps the old history: the new one replaces it only when complete.
    const std::wstring written = m_historyPath + L".new";
    if (!rz::WriteWholeFile(written.c_str(), printer.Str())) {
        ::DeleteFileW(written.c_str());
        return false;
    }
    return ::MoveFileExW(written.c_str(), m_historyPath.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

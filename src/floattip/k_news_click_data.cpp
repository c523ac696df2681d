#include "floattip/k_news_click_data.h"

#include "common/text.h"
#include "common/whole_file.h"
#include "common/win.h"

#include <tinyxml.h>

#include <algorithm>
#include <ctime>
#include <mutex>

namespace {

constexpr wchar_t kFile[] = L"data\\newsclickdata.xml";
constexpr wchar_t kSettingsFile[] = L"ressrc\\chs\\push_msg_cfg.ini";
constexpr int kDefaultAutoDeleteDays = 20;
constexpr int64_t kSecondsPerDay = 86400;

// The tip thread and the ball's thread both add clicks: each load, purge and save is one step.
std::mutex& FileLock() {
    static std::mutex lock;
    return lock;
}

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

KNewsClickData::KNewsClickData(std::wstring moduleFolder) : m_moduleFolder(std::move(moduleFolder)) {
    const std::lock_guard guard(FileLock());
    Load();
    PurgeOlderThan(AutoDeleteDays(), Now());
}

std::wstring KNewsClickData::FilePath() const { return m_moduleFolder + kFile; }

int64_t KNewsClickData::AutoDeleteDays() const {
    wchar_t text[32] = {};
    ::GetPrivateProfileStringW(L"news_click_file", L"auto_delete_days", L"", text, 32,
                               (m_moduleFolder + kSettingsFile).c_str());
    if (!*text) return kDefaultAutoDeleteDays;
    return _wcstoi64(text, nullptr, 10);
}

bool KNewsClickData::Load() {
    m_records.clear();
    const auto xml = rz::ReadWholeFile(FilePath().c_str());
    if (!xml) return false;
    TiXmlDocument document;
    document.Parse(xml->c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error() || !document.RootElement()) return false;
    for (const TiXmlElement* item = document.RootElement()->FirstChildElement("item"); item;
         item = item->NextSiblingElement("item")) {
        NewsClickRecord record;
        const char* source = item->Attribute("source");
        if (item->QueryIntAttribute("id", &record.id) != TIXML_SUCCESS ||
            item->QueryIntAttribute("time", &record.time) != TIXML_SUCCESS || !source)
            continue;
        record.source = rz::Utf8ToWide(source);
        m_records.push_back(std::move(record));
    }
    return true;
}

bool KNewsClickData::Save() const {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    auto* root = new TiXmlElement("root");
    document.LinkEndChild(root);
    for (const auto& record : m_records) {
        auto* item = new TiXmlElement("item");
        item->SetAttribute("id", record.id);
        item->SetAttribute("time", record.time);
        item->SetAttribute("source", rz::WideToUtf8(record.source).c_str());
        root->LinkEndChild(item);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    return rz::WriteWholeFile(FilePath().c_str(), printer.Str());
}

int KNewsClickData::Add(int time, const wchar_t* source) {
    const std::lock_guard guard(FileLock());
    Load();
    PurgeOlderThan(AutoDeleteDays(), Now());
    const int id = m_records.empty() ? 0 : m_records.back().id + 1;
    m_records.push_back({id, time, source ? source : L""});
    return Save() ? 1 : 0;
}

void KNewsClickData::PurgeOlderThan(int64_t days, int64_t now) {
    // In 64 bits: a large setting would overflow the product of days and seconds.
    const int64_t bound = INT64_MAX / kSecondsPerDay;
    const int64_t limit = std::clamp(days, -bound, bound) * kSecondsPerDay;
    std::erase_if(m_records, [&](const NewsClickRecord& record) { return now - record.time > limit; });
}

#include "weather/weather_key_map.h"

#include "common/text.h"

#include <tinyxml.h>
#include <algorithm>

namespace {

std::wstring Attribute(const TiXmlElement& element, const char* name) {
    const char* utf8 = element.Attribute(name);
    return utf8 ? rz::Utf8ToWide(utf8) : std::wstring();
}

const KWeatherKeyItem* FirstOccurring(const KWeatherKeyType& type, std::wstring_view text) {
    for (const auto& item : type.items)
        if (text.find(item.word) != std::wstring_view::npos) return &item;
    return nullptr;
}

}  // namespace

void KWeatherKeyMap::Load(const TiXmlElement* root) {
    m_types.clear();
    const TiXmlElement* weather = root ? root->FirstChildElement("weather") : nullptr;
    if (!weather) return;
    for (const TiXmlElement* type = weather->FirstChildElement("type"); type; type = type->NextSiblingElement("type")) {
        const std::wstring name = Attribute(*type, "name");
        for (const TiXmlElement* item = type->FirstChildElement("item"); item; item = item->NextSiblingElement("item"))
            Add(name, {Attribute(*item, "name"), Attribute(*item, "notice")});
    }
}

void KWeatherKeyMap::Add(const std::wstring& type, KWeatherKeyItem item) {
    // An empty word would occur in every text and swallow all weather into one type.
    if (item.word.empty()) return;
    auto found = std::find_if(m_types.begin(), m_types.end(), [&](const auto& t) { return t.name == type; });
    if (found == m_types.end()) {
        m_types.push_back({type, {}});
        found = std::prev(m_types.end());
    }
    auto& items = found->items;
    // Longest first, so that "雷阵雨" is found before "阵雨" and "雨".
    const auto place = std::upper_bound(items.begin(), items.end(), item.word.size(),
                                        [](size_t length, const KWeatherKeyItem& i) { return length > i.word.size(); });
    items.insert(place, std::move(item));
}

std::wstring KWeatherKeyMap::Classify(std::wstring_view text) const {
    for (const auto& type : m_types)
        if (FirstOccurring(type, text)) return type.name;
    return std::wstring(text);
}

const KWeatherKeyItem* KWeatherKeyMap::FindItem(std::wstring_view type, std::wstring_view text) const {
    for (const auto& t : m_types)
        if (t.name == type) return FirstOccurring(t, text);
    return nullptr;
}

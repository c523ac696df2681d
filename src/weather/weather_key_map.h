// The weather keyword map of the forecast rules: groups of weather words under a type name
// ("雨" holds "小雨", "雷阵雨" ...), each word with an optional notice. A rule's "#雨" key names such
// a group; a day's weather text belongs to the first group that has a word occurring in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

struct KWeatherKeyItem {
    std::wstring word;
    std::wstring notice;
};

struct KWeatherKeyType {
    std::wstring name;
    std::vector<KWeatherKeyItem> items;  // longest words first
};

class KWeatherKeyMap {
public:
    // Replaces the map with the "type" elements under "weather" of the rules' root, in file order;
    // a repeated type name adds its items to the first type of that name. Items without a word
    // are left out.
    void Load(const TiXmlElement* root);
    void Add(const std::wstring& type, KWeatherKeyItem item);
    void Clear() { m_types.clear(); }

    // The name of the first type that has a word occurring in `text`; `text` itself when none has.
    [[nodiscard]] std::wstring Classify(std::wstring_view text) const;
    // The first word of type `type`, longest first, that occurs in `text`; null when none does.
    [[nodiscard]] const KWeatherKeyItem* FindItem(std::wstring_view type, std::wstring_view text) const;

    [[nodiscard]] const std::vector<KWeatherKeyType>& Types() const { return m_types; }

private:
    std::vector<KWeatherKeyType> m_types;
};

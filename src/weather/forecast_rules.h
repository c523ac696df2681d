// The forecast rules file, ressrc\chs\forecastmsg.xml: the rules of each forecast and the weather
// keyword map that they all share. Read once; a file that cannot be read or parsed, or whose root
// is not "root", holds no rules.
#pragma once

#include "common/xml/xml_wrapper.h"
#include "weather/weather_key_map.h"

#include <string>

class KForecastRules {
public:
    // The module's folder + ressrc\chs\forecastmsg.xml.
    [[nodiscard]] static std::wstring DefaultPath();

    // Replaces the document and the keyword map; false, with neither, when the file is unusable.
    bool Load(const std::wstring& path);
    void Clear();

    // The root element "root"; null when nothing is loaded.
    [[nodiscard]] const TiXmlElement* Root() const;
    [[nodiscard]] const KWeatherKeyMap& KeyMap() const { return m_keys; }

private:
    KXmlWrapper m_xml;
    KWeatherKeyMap m_keys;
};

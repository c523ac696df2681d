#include "weather/holiday.h"

#include "common/module_path.h"
#include "common/text.h"
#include "common/xml/xml_wrapper.h"

#include <cstdlib>

namespace {

// Replaces `value` only when the element has the attribute.
void TakeAttribute(const TiXmlElement& element, const char* name, std::wstring& value) {
    if (const char* utf8 = element.Attribute(name)) value = rz::Utf8ToWide(utf8);
}

}  // namespace

std::wstring KHoliday::DefaultPath() { return rz::GetModuleDir(rz::GetCurrentModule()) + L"ressrc\\chs\\holiday.xml"; }

int KHoliday::Load(const std::wstring& path) {
    m_holidays.clear();
    // Read by its wide path: the folder's name need not fit any code page.
    KXmlWrapper xml;
    if (!xml.LoadFile(path.c_str())) return -1;
    const TiXmlElement* root = xml.Document().RootElement();
    if (!root || root->ValueStr() != "root") return -1;
    // An attribute an element leaves out keeps the previous element's value, as the file is written.
    std::wstring name;
    std::wstring description;
    std::wstring date;
    for (const TiXmlElement* item = root->FirstChildElement(); item; item = item->NextSiblingElement()) {
        TakeAttribute(*item, "holiday", name);
        TakeAttribute(*item, "descrip", description);
        TakeAttribute(*item, "time", date);
        const char* days = item->Attribute("day");
        m_holidays.emplace(date, KHolidayInfo{name, description, days ? std::atoi(days) : 0});
    }
    return 0;
}

const KHolidayInfo* KHoliday::Find(const std::wstring& date) const {
    const auto found = m_holidays.find(date);
    return found == m_holidays.end() ? nullptr : &found->second;
}

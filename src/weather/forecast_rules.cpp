#include "weather/forecast_rules.h"

#include "common/module_path.h"

std::wstring KForecastRules::DefaultPath() {
    return rz::GetModuleDir(rz::GetCurrentModule()) + L"ressrc\\chs\\forecastmsg.xml";
}

bool KForecastRules::Load(const std::wstring& path) {
    Clear();
    // Read by its wide path: the folder's name need not fit any code page.
    if (!m_xml.LoadFile(path.c_str()) || !Root()) {
        Clear();
        return false;
    }
    m_keys.Load(Root());
    return true;
}

void KForecastRules::Clear() {
    m_xml.Document().Clear();
    m_keys.Clear();
}

const TiXmlElement* KForecastRules::Root() const {
    const TiXmlElement* root = m_xml.Document().RootElement();
    return root && root->ValueStr() == "root" ? root : nullptr;
}

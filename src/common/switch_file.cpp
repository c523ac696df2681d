#include "common/switch_file.h"

#include "common/module_path.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/suite_language.h"
#include "common/text.h"
#include "common/time/time.h"
#include "common/whole_file.h"
#include "common/xml/xml_limits.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cwchar>

namespace rz {
namespace {

constexpr char kFileMark[] = ".tmp";
constexpr size_t kMarkLength = sizeof(kFileMark) - 1;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int kNoChannel = -1;

std::wstring Attribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? Utf8ToWide(value) : std::wstring();
}

int IntAttribute(const TiXmlElement& element, const char* name, int absent) {
    int value = absent;
    return element.QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : absent;
}

std::optional<int64_t> DecimalAttribute(const TiXmlElement& element, const char* name) {
    const std::wstring text = Attribute(element, name);
    if (text.empty()) return std::nullopt;
    return _wtoi64(text.c_str());
}

std::wstring_view Trim(std::wstring_view text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos) return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

std::vector<int> ChannelList(std::wstring_view on) {
    std::vector<int> channels;
    while (!on.empty()) {
        const size_t comma = on.find(L',');
        const std::wstring item(Trim(on.substr(0, comma)));
        if (!item.empty()) channels.push_back(_wtoi(item.c_str()));
        on = comma == std::wstring_view::npos ? std::wstring_view() : on.substr(comma + 1);
    }
    return channels;
}

bool IdentityMatches(const SwitchIdentity& entry, const SwitchIdentity& machine) {
    for (size_t i = 0; i < entry.size(); ++i)
        if (!entry[i].empty() && !EqualsNoCase(entry[i], machine[i])) return false;
    return true;
}

bool RangeContains(const SwitchIdentityRange& range, const SwitchIdentity& machine) {
    for (size_t i = 0; i < machine.size(); ++i) {
        if (range.min[i].empty() || range.max[i].empty()) continue;
        const int64_t value = _wtoi64(machine[i].c_str());
        if (value < _wtoi64(range.min[i].c_str()) || value > _wtoi64(range.max[i].c_str())) return false;
    }
    return true;
}

bool IdentityListHolds(const SwitchRecord& record, const SwitchMachine& machine) {
    if (record.productIds.empty()) return record.productRanges.empty();
    for (const SwitchIdentity& entry : record.productIds)
        if (IdentityMatches(entry, machine.identity)) return true;
    return false;
}

bool RangeListHolds(const SwitchRecord& record, const SwitchMachine& machine) {
    if (record.productRanges.empty()) return record.productIds.empty();
    for (const SwitchIdentityRange& range : record.productRanges)
        if (RangeContains(range, machine.identity)) return true;
    return false;
}

SwitchRecord ReadSwitch(const TiXmlElement& element) {
    SwitchRecord record;
    record.id = IntAttribute(element, "id", 0);
    record.name = Attribute(element, "name");
    record.on = Attribute(element, "on");
    record.percent = IntAttribute(element, "percent", 100);
    for (const TiXmlElement* id = element.FirstChildElement("productid"); id;
         id = id->NextSiblingElement("productid")) {
        SwitchIdentity entry;
        for (size_t i = 0; i < entry.size(); ++i)
            entry[i] = Attribute(*id, WideToUtf8(kSwitchIdentityNames[i]).c_str());
        record.productIds.push_back(std::move(entry));
    }
    for (const TiXmlElement* range = element.FirstChildElement("productid_range"); range;
         range = range->NextSiblingElement("productid_range")) {
        // The bounds' attributes, in the order of kSwitchIdentityNames.
        static constexpr const char* kBounds[][2] = {{"iidmin", "iidmax"},
                                                     {"tid1min", "tid1max"},
                                                     {"tid2min", "tid2max"},
                                                     {"tod1min", "tod1max"},
                                                     {"tod2min", "tod2max"}};
        static_assert(std::size(kBounds) == kSwitchIdentityNames.size());
        SwitchIdentityRange entry;
        for (size_t i = 0; i < entry.min.size(); ++i) {
            entry.min[i] = Attribute(*range, kBounds[i][0]);
            entry.max[i] = Attribute(*range, kBounds[i][1]);
        }
        record.productRanges.push_back(std::move(entry));
    }
    if (const TiXmlElement* days = element.FirstChildElement("intalldays")) {
        record.minDays = DecimalAttribute(*days, "min");
        record.maxDays = DecimalAttribute(*days, "max");
    }
    return record;
}

}  // namespace

int DecideSwitch(const SwitchRecord& record, const SwitchMachine& machine, int randomNumber) {
    if (record.percent < 1) return 0;
    const std::vector<int> channels = ChannelList(record.on);
    if (channels.empty() || channels.front() == kNoChannel) return 0;
    bool listed = false;
    for (int channel : channels) listed |= channel == machine.channel;
    if (!listed) return 0;
    if (record.minDays && machine.installDays < *record.minDays) return 0;
    if (record.maxDays && machine.installDays > *record.maxDays) return 0;
    if (randomNumber % 100 + 1 > record.percent) return 0;
    return IdentityListHolds(record, machine) || RangeListHolds(record, machine) ? 1 : 0;
}

std::string UnscrambleSwitchBody(std::string body) { return body; }

KSwitchFile& KSwitchFile::Instance() {
    static KSwitchFile instance;
    return instance;
}

void KSwitchFile::ReadFile(const std::wstring& path, const SwitchMachine& machine) {
    std::map<std::wstring, std::vector<SwitchRecord>, std::less<>> groups;
    const std::optional<std::string> bytes = ReadWholeFile(path.c_str());
    const std::string text =
        bytes && bytes->compare(0, kMarkLength, kFileMark) == 0 ? UnscrambleSwitchBody(bytes->substr(kMarkLength)) : "";
    if (!text.empty() && XmlWithinLimits(text)) {
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
        for (const TiXmlElement* group = root ? root->FirstChildElement("group") : nullptr; group;
             group = group->NextSiblingElement("group")) {
            const std::wstring name = Attribute(*group, "name");
            if (name.empty()) continue;
            std::vector<SwitchRecord>& records = groups[name];
            for (const TiXmlElement* item = group->FirstChildElement("switch"); item;
                 item = item->NextSiblingElement("switch")) {
                SwitchRecord record = ReadSwitch(*item);
                ::srand(::GetTickCount());
                record.value = DecideSwitch(record, machine, ::rand());
                records.push_back(std::move(record));
            }
        }
    }
    std::lock_guard lock(m_lock);
    m_path = path;
    m_machine = machine;
    m_groups = std::move(groups);
    m_loaded = true;
}

int KSwitchFile::Load() {
    static std::mutex loading;
    std::lock_guard once(loading);
    {
        std::lock_guard lock(m_lock);
        if (m_loaded) return 0;
    }
    std::wstring folder = GetSuiteInstallDir();
    if (folder.empty() || !FileExists(folder + L"ombrel.exe")) folder = GetModuleDir(nullptr);
    ReadFile(folder + L"data\\kswitch.dat", ReadSwitchMachine(folder));
    return 1;
}

int KSwitchFile::GetValue(std::wstring_view group, std::wstring_view name) const {
    std::lock_guard lock(m_lock);
    if (!m_loaded) return 0;
    const auto found = m_groups.find(group);
    if (found == m_groups.end()) return 0;
    for (const SwitchRecord& record : found->second)
        if (EqualsNoCase(record.name, name)) return record.value;
    return 0;
}

SwitchMachine ReadSwitchMachine(const std::wstring& suiteDir) {
    SwitchMachine machine;
    machine.channel = int(::GetPrivateProfileIntW(L"Common", L"TryNo", 0, GetTrovilFilePath(suiteDir, L"chs").c_str()));
    KRegKey setup;
    if (setup.OpenExisting(HKEY_LOCAL_MACHINE, L"software\\halvora\\antivirus\\Setup", KEY_QUERY_VALUE))
        for (size_t i = 0; i < machine.identity.size(); ++i)
            setup.QueryString(kSwitchIdentityNames[i], machine.identity[i]);
    KRegKey common;
    std::wstring installTime;
    if (common.OpenExisting(HKEY_LOCAL_MACHINE, L"software\\halvora\\TAMCommon", KEY_QUERY_VALUE))
        common.QueryString(L"InstallTime", installTime);
    time::KTime installed;
    installed.FromString(installTime);
    machine.installDays = (time::KTime::GetCurrentTime() - installed).GetSeconds() / kSecondsPerDay;
    return machine;
}

}  // namespace rz

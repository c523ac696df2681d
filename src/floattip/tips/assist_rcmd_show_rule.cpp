/*
 * Answers whether an assistant recommendation may show by wrapping this machine's checks as probes
 * and handing them to DecideAssistRcmdShow. The frequency probe reads the show counters from the
 * registry, after honouring a reset marker, and CountAssistRcmdShow raises them when a show is
 * granted. The tip's own configuration names the registry values and the switch, so one set of
 * functions serves several tips.
 */
#include "floattip/tips/assist_rcmd_show_rule.h"

#include "common/module_log.h"
#include "common/quadrix/quadrix_warpper.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/tip_settings.h"
#include "common/tip_support.h"
#include "publish/virtualassist/assistant_launcher.h"
#include "publish/virtualassist/r_orozeriri_support_util.h"

#include <ctime>

namespace {

constexpr wchar_t kRcmdSwitch[] = L"glide_pad_virtual_assist_rcmdtip";
constexpr wchar_t kRcmdCondition[] = L"glide_pad_virtual_assist_rcmdtip_condition";

bool OpenCounters(rz::KRegKey& key, bool create) {
    return key.Open(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, !create);
}

void WriteCounters(const AssistRcmdConfig& config, uint32_t times, int64_t now) {
    rz::KRegKey key;
    if (!OpenCounters(key, true)) return;
    key.SetDWORD(config.timesValue, times);
    rz::WriteRegQword(key.Get(), config.timestampValue, static_cast<uint64_t>(now));
}

std::optional<RcmdCondition> ReadRemoteCondition() {
    std::wstring text;
    auto& remote = quadrix::KVelmQuadrix::Instance();
    remote.Init();
    if (!remote.GetRawText(kRcmdCondition, text)) return std::nullopt;
    return ParseRcmdCondition(text);
}

bool IsSwitchOn(const wchar_t* name) {
    auto& remote = quadrix::KVelmQuadrix::Instance();
    remote.Init();
    return remote.IsSwitchOn(name, false);
}

// GlobalMemoryStatusEx needs dwLength filled in beforehand. A failed query counts as 0 bytes.
uint64_t PhysicalMemory() {
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof(memory);
    return ::GlobalMemoryStatusEx(&memory) ? memory.ullTotalPhys : 0;
}

void Log(const AssistRcmdConfig& config, const wchar_t* text) {
    rz::WriteModuleLogLine((std::wstring(config.tipName) + L": " + text).c_str());
}

}  // namespace

// A value that cannot be read stays unset, so the rule can tell a missing count from a stored 0.
RcmdShowCounters ReadAssistRcmdCounters(const AssistRcmdConfig& config) {
    RcmdShowCounters counters;
    rz::KRegKey key;
    if (!OpenCounters(key, false)) return counters;
    DWORD times = 0;
    if (key.QueryDWORD(config.timesValue, times)) counters.times = times;
    uint64_t timestamp = 0;
    if (rz::ReadRegQword(key.Get(), config.timestampValue, timestamp)) counters.timestamp = timestamp;
    return counters;
}

bool AssistRcmdCanShow(const AssistRcmdConfig& config, int64_t now) {
    {
        rz::KRegKey key;
        // With all output pointers null, the query only tests that the marker exists; its type and
        // content do not matter.
        if (OpenCounters(key, false) &&
            ::RegQueryValueExW(key.Get(), config.resetValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
            // The restart is written before the counters are read below, so this very check
            // already sees one show at `now`.
            WriteCounters(config, 1, now);
            ::RegDeleteValueW(key.Get(), config.resetValue);
        }
    }
    // The remote condition is passed as a function, which leaves it to CanShow whether to fetch
    // it.
    return CanShow(ReadAssistRcmdCounters(config), &ReadRemoteCondition, now);
}

void CountAssistRcmdShow(const AssistRcmdConfig& config, int64_t now) {
    const RcmdShowCounters counters = ReadAssistRcmdCounters(config);
    // A missing count is taken as 0, so the first show stores 1.
    WriteCounters(config, counters.times.value_or(0) + 1, now);
}

bool IsAssistRcmdTipCanShow(const AssistRcmdConfig& config) {
    const int64_t now = _time64(nullptr);
    // Some probes capture `config` and `now` by reference, so they must not be kept beyond this
    // call.
    AssistRcmdProbes probes;
    probes.settingInstalled = [] { return rz::IsAssistantSettingInstalled(); };
    probes.petPanelShown = [] { return rz::IsPetPanelShown() != 0; };
    probes.activePet = [] { return rz::GetActivePetId(); };
    probes.tipSwitch = [&] { return IsSwitchOn(config.tipSwitch); };
    probes.physicalMemory = &PhysicalMemory;
    // This probe can write: a pending reset marker is consumed when it runs, even if the tip is
    // refused afterwards.
    probes.frequency = [&] { return AssistRcmdCanShow(config, now); };
    probes.rcmdSwitch = [] { return IsSwitchOn(kRcmdSwitch); };
    probes.supported = [] { return rz::IsDwmOpenGLUsable(); };
    const AssistRcmdRefusal refusal = DecideAssistRcmdShow(config.checksPetPanel, config.memoryAbove, probes);
    if (refusal == AssistRcmdRefusal::None) return true;
    Log(config, AssistRcmdRefusalText(refusal));
    if (refusal == AssistRcmdRefusal::Unsupported)
        rz::ReportPenNowPop(config.popType, rz::kPenPopUnsupported, config.ver);
    return false;
}

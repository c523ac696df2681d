// The cloud-delivered switch file data\kswitch.dat: features of the suite turned on or off per
// channel, install age, product identity and a sampled share of machines. Each switch is decided
// once, when the file is read, for this machine.
#pragma once

#include "common/win.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// The five product-identity texts of the machine, in this order.
inline constexpr std::array<const wchar_t*, 5> kSwitchIdentityNames = {L"iid", L"tid1", L"tid2", L"tod1", L"tod2"};
using SwitchIdentity = std::array<std::wstring, 5>;

// What the switches are decided on.
struct SwitchMachine {
    int channel = 0;  // the installation's TryNo
    SwitchIdentity identity;
    int64_t installDays = 0;
};

struct SwitchIdentityRange {
    SwitchIdentity min;
    SwitchIdentity max;
};

struct SwitchRecord {
    int id = 0;
    std::wstring name;
    std::wstring on;  // comma-separated channel numbers
    int percent = 100;
    std::vector<SwitchIdentity> productIds;
    std::vector<SwitchIdentityRange> productRanges;
    std::optional<int64_t> minDays;
    std::optional<int64_t> maxDays;
    int value = 0;  // 1 on, 0 off
};

// 1 when the switch is on for the machine, given a number of the C library's generator for the
// sampling, else 0.
[[nodiscard]] int DecideSwitch(const SwitchRecord& record, const SwitchMachine& machine, int randomNumber);

// The file's body after its ".tmp" mark, made readable. The body is stored as it is.
[[nodiscard]] std::string UnscrambleSwitchBody(std::string body);

class KSwitchFile {
public:
    KSwitchFile() = default;
    KSwitchFile(const KSwitchFile&) = delete;
    KSwitchFile& operator=(const KSwitchFile&) = delete;

    [[nodiscard]] static KSwitchFile& Instance();

    // Reads and decides the file once per process: 1 when it read now, 0 when it had already.
    int Load();
    // The decided value of a switch: the group's name exact, the switch's ignoring case; 0 when
    // either is missing or nothing was loaded.
    [[nodiscard]] int GetValue(std::wstring_view group, std::wstring_view name) const;

    // Reads `path` and decides every switch for `machine`; an unreadable, unmarked or malformed
    // file leaves no switch. Load calls it with this machine's facts.
    void ReadFile(const std::wstring& path, const SwitchMachine& machine);

private:
    mutable std::mutex m_lock;
    std::map<std::wstring, std::vector<SwitchRecord>, std::less<>> m_groups;
    std::wstring m_path;
    SwitchMachine m_machine;
    bool m_loaded = false;
};

// This machine's facts below the suite folder `suiteDir` (with a trailing separator).
[[nodiscard]] SwitchMachine ReadSwitchMachine(const std::wstring& suiteDir);

}  // namespace rz

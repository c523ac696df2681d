#include "glidepad/ball_visibility.h"

#include "common/lm_json.h"
#include "common/reg_key.h"
#include "common/text.h"

#include <memory>

namespace rz {

namespace {

constexpr wchar_t kPetKey[] = L"Software\\Halvora\\assistant\\pets";
constexpr wchar_t kPetListValue[] = L"pet_list";
constexpr int kPetsPerGroup = 10000;

}  // namespace

bool IsLockScreenWindowPresent() { return ::FindWindowW(nullptr, kLockScreenWindowTitle) != nullptr; }

bool IsGameOptWindowVisible() {
    const HWND window = ::FindWindowW(nullptr, kGameOptWindowTitle);
    return window && ::IsWindowVisible(window);
}

bool HasHideGlidePadSwitch(std::wstring_view commandLine) {
    return commandLine.find(kHideGlidePadSwitch) != std::wstring_view::npos;
}

bool IsHideGlidePadCommandLine() {
    const wchar_t* line = ::GetCommandLineW();
    return line && HasHideGlidePadSwitch(line);
}

bool ApplyTopMost(HWND window, bool topMost) {
    constexpr UINT kFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    if (topMost && !IsLockScreenWindowPresent()) {
        ::BringWindowToTop(window);
        ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
        return true;
    }
    ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
    return false;
}

bool IsCoveredAt(HWND ball, POINT point) {
    const HWND found = ::WindowFromPoint(point);
    if (found == ball) return true;
    DWORD process = 0;
    if (found) ::GetWindowThreadProcessId(found, &process);
    return process != ::GetCurrentProcessId();
}

bool SilentInstallHidesBall(bool silent, int tryNo, bool showSetting) {
    return silent && tryNo != kSilentInstallKeepsBallTryNo && showSetting;
}

bool ShowRequestShowsBall(bool show, int activePetId) { return show && activePetId == kDefaultPetId; }

AssistantStep AssistantStepFor(bool show, std::wstring_view reason) {
    if (reason == L"OutFullScreen") return AssistantStep::ShowRole;
    if (reason == L"InFullScreen") return AssistantStep::HideRole;
    if (show) return AssistantStep::ShowRole;
    return reason == L"ShowGlidePadSettingChange" ? AssistantStep::Exit : AssistantStep::Close;
}

FullScreenStep FullScreenChange(bool fullScreen, bool wasFullScreen, bool showSetting) {
    if (fullScreen && !wasFullScreen) return FullScreenStep::Hide;
    if (!fullScreen && wasFullScreen && showSetting) return FullScreenStep::Show;
    return FullScreenStep::None;
}

NoInterruptStep NoInterruptChange(bool noInterrupt, bool wasOn, bool manual, bool fullScreen, bool topmostSetting) {
    constexpr int kManualReason = 3;
    constexpr int kAutomaticReason = 4;
    NoInterruptStep step;
    if (noInterrupt == wasOn) return step;
    step.change = true;
    step.on = noInterrupt;
    if (noInterrupt) {
        step.tipReason = manual ? kManualReason : kAutomaticReason;
        if (!fullScreen) step.topMost = TopMostStep::Drop;
    } else if (topmostSetting) {
        step.topMost = TopMostStep::Restore;
    }
    return step;
}

FullScreenState RecheckedState(bool busy, bool noInterrupt, bool game) {
    if (!busy && !noInterrupt && !game) return {};
    return {true, busy, game};
}

intptr_t PackNoInterruptNotice(int playgame, int noint) {
    return (intptr_t(playgame != 0) << 16) | intptr_t(noint != 0);
}

FullScreenState NoticeState(intptr_t fullscreen, intptr_t packed) {
    const bool noint = (packed & 0xFFFF) != 0;
    const bool playgame = ((packed >> 16) & 0xFFFF) != 0;
    return {noint || playgame, fullscreen != 0, noint};
}

bool UpdateLockSources(std::set<std::wstring>& sources, const std::wstring& source, int lock) {
    if (source.empty()) return false;
    if (lock == 1) return sources.insert(source).second;
    if (lock == 0) return sources.erase(source) != 0;
    return false;
}

RECT KeepClearOfMargins(const RECT& window, const RECT& workArea, const RECT& margins) {
    RECT target = window;
    if (!margins.left && !margins.top && !margins.right && !margins.bottom) return target;
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    if (target.left < margins.left) target.left = margins.left;
    if (target.top < margins.top) target.top = margins.top;
    if (workArea.right - (target.left + width) < margins.right) target.left = workArea.right - margins.right - width;
    if (workArea.bottom - (target.top + height) < margins.bottom)
        target.top = workArea.bottom - margins.bottom - height;
    target.right = target.left + width;
    target.bottom = target.top + height;
    return target;
}

bool MarkPetActive(std::map<int, PetEntry>& pets, int petId) {
    const int group = petId >= kPetsPerGroup ? petId / kPetsPerGroup : petId;
    if (group <= 0) return false;
    for (auto& [id, pet] : pets) pet.active = false;
    auto found = pets.find(group);
    if (found == pets.end()) {
        pets[group] = {group, Format(L"%d", petId), true};
    } else {
        found->second.active = true;
    }
    return true;
}

std::wstring PetListJson(const std::map<int, PetEntry>& pets) {
    LmJson::ValueArray list;
    for (const auto& [group, pet] : pets) {
        auto item = std::make_unique<LmJson::ValueObject>();
        auto groupId = std::make_unique<LmJson::ValueLong>();
        groupId->value = pet.groupId;
        item->Set(L"group_id", std::move(groupId));
        auto id = std::make_unique<LmJson::ValueString>();
        id->value = pet.petId;
        item->Set(L"pet_id", std::move(id));
        auto active = std::make_unique<LmJson::ValueBool>();
        active->value = pet.active;
        item->Set(L"is_active", std::move(active));
        list.Append(std::move(item));
    }
    std::wstring text;
    list.Write(text, false, 0, 0);
    return text;
}

bool SetActivePet(int petId) {
    KRegKey key;
    if (!key.OpenExisting(HKEY_CURRENT_USER, kPetKey, KEY_READ | KEY_SET_VALUE)) return false;
    std::wstring list;
    key.QueryString(kPetListValue, list);
    std::map<int, PetEntry> pets;
    ParseActivePetId(list, pets);
    if (!MarkPetActive(pets, petId)) return false;
    const std::wstring text = PetListJson(pets);
    return ::RegSetValueExW(key.Get(), kPetListValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace rz

#include "common/tip_settings.h"

#include "common/lm_json.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/system_info.h"
#include "common/tev_register_key.h"
#include "common/text.h"
#include "common/time/time.h"

namespace rz {

namespace {

constexpr wchar_t kPetKey[] = L"Software\\Halvora\\assistant\\pets";
constexpr wchar_t kSpeedUpMemSizeValue[] = L"operation_glidepad_speedup_memsize";

int ReadSettingOr(const wchar_t* name, int fallback) {
    int value = fallback;
    return RegReadInt(name, value) ? value : fallback;
}

PetEntry ReadPet(LmJson::Handle element) {
    PetEntry pet;
    if (element.GetType() != LmJson::ValueType::Object) return pet;
    pet.active = element.GetMember(L"is_active").AsBool();
    pet.groupId = int(element.GetMember(L"group_id").AsInt64());
    const wchar_t* id = element.GetMember(L"pet_id").AsString();
    pet.petId = id ? id : L"";
    return pet;
}

}  // namespace

bool WriteOperationValue(const wchar_t* name, const wchar_t* text) {
    if (!name || !text) return false;
    CTEVRegisterKey key;
    if (!key.Open(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, false)) return false;
    return key.SetString((std::wstring(kOperationValuePrefix) + name).c_str(), text);
}

bool WriteOperationInt(const wchar_t* name, int value) {
    return WriteOperationValue(name, Format(L"%d", value).c_str());
}

std::wstring BallSettingFilePath() {
    const std::wstring folder = GetSuiteInstallDir();
    return folder.empty() ? std::wstring() : folder + L"data\\glidepadsetting.ini";
}

int IsBallShowSetting() {
    const std::wstring file = BallSettingFilePath();
    return file.empty() ? 1 : int(::GetPrivateProfileIntW(L"common", kBallShowSetting, 1, file.c_str()));
}

int ReadTipRegistryFlag(const wchar_t* name, int fallback) {
    if (!name) return fallback;
    std::wstring text;
    if (!ReadOperationValue((std::wstring(name) + L"_tip").c_str(), text)) return fallback;
    return _wtoi(text.c_str());
}

bool ResetSpeedUpMemSize() {
    KRegKey key;
    if (!key.OpenExisting(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, KEY_READ | KEY_WRITE)) return false;
    const uint64_t zero = 0;
    return ::RegSetValueExW(key.Get(), kSpeedUpMemSizeValue, 0, REG_QWORD, reinterpret_cast<const BYTE*>(&zero),
                            sizeof(zero)) == ERROR_SUCCESS;
}

int IsTopmostSetting() { return ReadSettingOr(kTopmostSetting, 1); }

int IsAutoHideSetting() { return ReadSettingOr(kAutoHideSetting, 1); }

bool ParseActivePetId(const std::wstring& text, std::map<int, PetEntry>& pets) {
    pets.clear();
    LmJson::Document document;
    if (!document.Parse(text)) return false;
    const auto keep = [&](LmJson::Handle element) {
        PetEntry pet = ReadPet(element);
        pets[pet.groupId] = std::move(pet);
    };
    if (document.GetType() == LmJson::ValueType::Array) {
        for (int i = 0; i < document.GetItemCount(); ++i) keep(document.GetItem(i));
    } else if (document.GetType() == LmJson::ValueType::Object) {
        document.ForEachMember([&](const std::wstring&, LmJson::Handle member) { keep(member); });
    }
    return true;
}

int ActivePetIdOf(const std::map<int, PetEntry>& pets) {
    for (const auto& [group, pet] : pets) {
        if (pet.active) return _wtoi(pet.petId.c_str());
    }
    return kDefaultPetId;
}

int GetActivePetId() {
    KRegKey key;
    std::wstring list;
    if (!key.OpenExisting(HKEY_CURRENT_USER, kPetKey, KEY_READ) || !key.QueryString(L"pet_list", list))
        return kDefaultPetId;
    std::map<int, PetEntry> pets;
    if (!ParseActivePetId(list, pets)) return kDefaultPetId;
    return ActivePetIdOf(pets);
}

std::wstring TipCounterDay(int year, int month, int day) { return Format(L"%d%d%d", year, month, day); }

void RecordTipCounters(const wchar_t* tipName, int64_t now) {
    const time::KTime when(now);
    const std::wstring today = TipCounterDay(when.GetYear(), when.GetMonth(), when.GetDay());
    std::wstring stored;
    int count = 1;
    if (ReadOperationValue(kTipDateSetting, stored) && stored == today) {
        int previous = 0;
        count = (RegReadInt(kTipCountSetting, previous) ? previous : 0) + 1;
    } else {
        WriteOperationValue(kTipDateSetting, today.c_str());
    }
    WriteOperationInt(kTipCountSetting, count);
    WriteOperationValue(kLastTipNameSetting, tipName ? tipName : L"");
    WriteOperationInt(kLastTipTimeSetting, int32_t(now));
}

void NotifyBallHideLock(int lock, const RECT& rect, const wchar_t* source) {
    KPellixIpcCall call(L"KSmallGlidePad");
    call.SetInt(L"lock", lock);
    call.SetInt(L"left", rect.left);
    call.SetInt(L"top", rect.top);
    call.SetInt(L"right", rect.right);
    call.SetInt(L"bottom", rect.bottom);
    call.SetString(L"source", source ? source : L"");
    call.Call(L"GetHideLockStatus");
}

std::wstring GetCommonDesktopFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, folder)) ||
        !folder[0])
        return {};
    std::wstring path = folder;
    AddPathSeparator(path);
    return path;
}

}  // namespace rz

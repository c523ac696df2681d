#include "glidepad/k_no_interrupt.h"

#include "common/handle.h"
#include "common/reg_key.h"
#include "common/text.h"

#include <sddl.h>

#include <string>

namespace rz {

namespace {

constexpr DWORD kEventAccess = SYNCHRONIZE | EVENT_MODIFY_STATE;

UniqueHandle OpenModeEvent(const wchar_t* name) { return UniqueHandle(::OpenEventW(kEventAccess, FALSE, name)); }

bool IsSignalled(const wchar_t* name) {
    const UniqueHandle event = OpenModeEvent(name);
    return event && ::WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0;
}

int SetModeEvent(const wchar_t* name, bool on) {
    const UniqueHandle event = OpenModeEvent(name);
    if (!event) return 0;
    if (on)
        ::SetEvent(event.get());
    else
        ::ResetEvent(event.get());
    return 1;
}

std::wstring ActionName(int id) { return Format(L"action%d", id); }

bool WriteAction(int id, DWORD value) {
    KRegKey key;
    return key.OpenExisting(HKEY_LOCAL_MACHINE, kNoInterruptActionKey, KEY_SET_VALUE) &&
           key.SetDWORD(ActionName(id).c_str(), value);
}

// Wait and set or reset for everyone (also other sessions and low integrity), all for the system
// and administrators.
HANDLE CreateShared(const wchar_t* name) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:(A;;0x00100002;;;WD)(A;;GA;;;SY)(A;;GA;;;BA)S:(ML;;NW;;;LW)", SDDL_REVISION_1, &descriptor, nullptr);
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    HANDLE event = ::CreateEventW(descriptor ? &attributes : nullptr, TRUE, FALSE, name);
    if (descriptor) ::LocalFree(descriptor);
    return event;
}

}  // namespace

int KNoInterrupt::SetManual() { return SetModeEvent(kManualNoInterruptEvent, true); }

int KNoInterrupt::ResetManual() {
    (void)SetModeEvent(kManualNoInterruptEvent, false);
    (void)ResetAuto();
    return 1;
}

int KNoInterrupt::SetAuto() { return SetModeEvent(kAutoNoInterruptEvent, true); }

int KNoInterrupt::ResetAuto() { return SetModeEvent(kAutoNoInterruptEvent, false); }

bool KNoInterrupt::IsNoInterrupt() {
    return IsSignalled(kManualNoInterruptEvent) || IsSignalled(kAutoNoInterruptEvent);
}

bool KNoInterrupt::SetActionFlag(int id) { return WriteAction(id, 1); }

bool KNoInterrupt::ClearActionFlag(int id) { return WriteAction(id, 0); }

DWORD KNoInterrupt::GetActionFlag(int id) {
    KRegKey key;
    DWORD value = 0;
    const bool stored = key.OpenExisting(HKEY_LOCAL_MACHINE, kNoInterruptActionKey, KEY_QUERY_VALUE) &&
                        key.QueryDWORD(ActionName(id).c_str(), value);
    return ActionFlagValue(id, stored, value);
}

DWORD ActionFlagValue(int id, bool stored, DWORD value) {
    if (stored && value != 0xFFFFFFFF) return value;
    return id == 100 ? 1 : 0;
}

void CreateNoInterruptEvents() {
    static const UniqueHandle manual(CreateShared(kManualNoInterruptEvent));
    static const UniqueHandle automatic(CreateShared(kAutoNoInterruptEvent));
}

void CreateNoInterrupt(std::unique_ptr<INoInterrupt>& holder) {
    CreateNoInterruptEvents();
    holder = std::make_unique<KNoInterrupt>();
}

}  // namespace rz

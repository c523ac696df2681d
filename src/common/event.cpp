#include "common/event.h"

namespace rz {

bool KEvent::Create(const wchar_t* name, bool manualReset) { return CreateEx(nullptr, name, manualReset); }

bool KEvent::CreateEx(SECURITY_ATTRIBUTES* security, const wchar_t* name, bool manualReset) {
    m_event.reset();
    m_event.reset(::CreateEventW(security, manualReset, FALSE, name));
    return m_event.valid();
}

bool KEvent::Open(const wchar_t* name) {
    m_event.reset();
    m_event.reset(::OpenEventW(EVENT_ALL_ACCESS, FALSE, name));
    return m_event.valid();
}

bool KEvent::Wait(DWORD timeoutMs) const {
    return m_event && ::WaitForSingleObject(m_event.get(), timeoutMs) == WAIT_OBJECT_0;
}

int KEvent::Set() const { return m_event && ::SetEvent(m_event.get()) ? 0 : -1; }

int KEvent::Reset() const { return m_event && ::ResetEvent(m_event.get()) ? 0 : -1; }

int KEvent::WaitEither(const KEvent& other, DWORD timeoutMs) const {
    const HANDLE both[] = {m_event.get(), other.m_event.get()};
    if (!both[0] || !both[1]) return -2;
    switch (::WaitForMultipleObjects(2, both, FALSE, timeoutMs)) {
        case WAIT_OBJECT_0:
            return 0;
        case WAIT_OBJECT_0 + 1:
            return 1;
        case WAIT_TIMEOUT:
            return -1;
        default:
            return -2;
    }
}

}  // namespace rz

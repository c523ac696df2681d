// A Win32 event, named or not: the signal and stop flag of worker threads and the cross-process
// flags of the suite. Failures are results; nothing throws.
#pragma once

#include "common/handle.h"

namespace rz {

class KEvent {
public:
    KEvent() = default;
    KEvent(const KEvent&) = delete;
    KEvent& operator=(const KEvent&) = delete;
    virtual ~KEvent() = default;

    // Creates a non-signalled event, or opens the existing one of that name; closes any handle
    // held before. True when a handle was obtained.
    bool Create(const wchar_t* name, bool manualReset);
    bool CreateEx(SECURITY_ATTRIBUTES* security, const wchar_t* name, bool manualReset);
    // Opens an existing named event with full access; false when there is none.
    bool Open(const wchar_t* name);

    // True when the event was signalled within `timeoutMs`; false without a handle.
    bool Wait(DWORD timeoutMs) const;
    // 0 on success, -1 on failure or without a handle.
    int Set() const;
    int Reset() const;
    // Waits for this event or `other`: 0 when this one is signalled (also when both are), 1 when
    // the other is, -1 on time-out, -2 on failure.
    int WaitEither(const KEvent& other, DWORD timeoutMs) const;

    [[nodiscard]] HANDLE get() const { return m_event.get(); }
    [[nodiscard]] bool valid() const { return m_event.valid(); }

private:
    UniqueHandle m_event;
};

}  // namespace rz

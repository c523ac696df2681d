#include "pellix/directory.h"

#include "pellix/names.h"
#include "pellix/pipe_security.h"

namespace pellix {
namespace {

constexpr uint32_t kDirectoryMagic = 0x44584C50;  // "PLXD"
constexpr size_t kSlots = 128;
constexpr DWORD kLockTimeoutMs = 2000;

struct Slot {
    uint32_t processId;
    uint32_t reserved;
    uint64_t started;
    EventFilter filter;
};

struct Table {
    uint32_t magic;
    uint32_t slotCount;
    Slot slots[kSlots];
};

class Locked {
public:
    explicit Locked(HANDLE mutex) : m_mutex(mutex) {
        const DWORD wait = ::WaitForSingleObject(mutex, kLockTimeoutMs);
        // An owner that died holding the lock leaves the table as it was: entries are whole slots.
        m_held = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
    ~Locked() {
        if (m_held) ::ReleaseMutex(m_mutex);
    }
    explicit operator bool() const { return m_held; }

private:
    HANDLE m_mutex;
    bool m_held = false;
};

void FilterBits(std::wstring_view event, unsigned& a, unsigned& b) {
    const uint64_t hash = NameHash(event);
    a = static_cast<unsigned>(hash & 255);
    b = static_cast<unsigned>((hash >> 8) & 255);
}

bool IsAlive(const Slot& slot) {
    const auto started = ProcessStarted(slot.processId);
    return started && *started == slot.started;
}

}  // namespace

void AddToFilter(EventFilter& filter, std::wstring_view event) {
    unsigned a, b;
    FilterBits(event, a, b);
    filter[a / 32] |= 1u << (a % 32);
    filter[b / 32] |= 1u << (b % 32);
}

bool MayHold(const EventFilter& filter, std::wstring_view event) {
    unsigned a, b;
    FilterBits(event, a, b);
    return (filter[a / 32] & (1u << (a % 32))) && (filter[b / 32] & (1u << (b % 32)));
}

std::optional<uint64_t> ProcessStarted(uint32_t processId) {
    rz::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return std::nullopt;
    DWORD code = 0;
    if (::GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE) return std::nullopt;
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return std::nullopt;
    return (uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

Directory::Directory() {
    SECURITY_ATTRIBUTES* attributes = UserOnlyAttributes();
    const std::wstring& sid = CurrentUserSid();
    if (!attributes || sid.empty()) return;
    // Objects of these names that someone else made first are not ours to trust.
    m_lock.reset(::CreateMutexW(attributes, FALSE, DirectoryLockName(sid).c_str()));
    if (!m_lock || !IsOwnedByCurrentUser(m_lock.get())) return;
    m_mapping.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, attributes, PAGE_READWRITE, 0, sizeof(Table),
                                         DirectoryName(sid).c_str()));
    if (!m_mapping || !IsOwnedByCurrentUser(m_mapping.get())) return;
    m_view.reset(::MapViewOfFile(m_mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(Table)));
    if (!m_view) return;
    Locked locked(m_lock.get());
    auto* table = static_cast<Table*>(m_view.get());
    if (!locked || (table->magic != kDirectoryMagic && table->magic != 0)) {
        m_view.reset();
        return;
    }
    table->magic = kDirectoryMagic;
    table->slotCount = kSlots;
}

bool Directory::Publish(const Listener& listener) {
    if (!Usable()) return false;
    Locked locked(m_lock.get());
    if (!locked) return false;
    auto* table = static_cast<Table*>(m_view.get());
    Slot* free = nullptr;
    for (Slot& slot : table->slots) {
        if (slot.processId == listener.processId && slot.started == listener.started) {
            slot.filter = listener.filter;
            return true;
        }
        if (!free && slot.processId == 0) free = &slot;
    }
    if (!free) {
        for (Slot& slot : table->slots) {
            if (!IsAlive(slot)) {
                free = &slot;
                break;
            }
        }
    }
    if (!free) return false;
    *free = Slot{listener.processId, 0, listener.started, listener.filter};
    return true;
}

void Directory::Remove(uint32_t processId, uint64_t started) {
    if (!Usable()) return;
    Locked locked(m_lock.get());
    if (!locked) return;
    for (Slot& slot : static_cast<Table*>(m_view.get())->slots) {
        if (slot.processId == processId && slot.started == started) slot = Slot{};
    }
}

std::vector<Listener> Directory::Snapshot() {
    std::vector<Listener> listeners;
    if (!Usable()) return listeners;
    Locked locked(m_lock.get());
    if (!locked) return listeners;
    for (const Slot& slot : static_cast<Table*>(m_view.get())->slots) {
        if (slot.processId != 0) listeners.push_back({slot.processId, slot.started, slot.filter});
    }
    return listeners;
}

}  // namespace pellix

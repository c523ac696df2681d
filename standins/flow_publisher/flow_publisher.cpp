/*
 * Turns the machine's interface byte counters into download and upload rates and writes them to a
 * named shared memory block. Start opens the mapping and launches a worker, whose Run loop
 * compares two counter snapshots and hands the rates to Publish. Publish takes turns with the
 * block's readers through three shared words: spin, reader count and writer waiting. Stop has to
 * join the worker before it unmaps the view, because the worker writes through m_block.
 */
#include "flow_publisher/flow_publisher.h"

#include "common/thread_stack.h"
#include "common/win.h"
#include "suite/flow_share.h"

// The interface table of iphlpapi.h needs the IP definitions first.
#include <ws2ipdef.h>

#include <iphlpapi.h>

#include <cstring>

namespace flow_publisher {

namespace {

using namespace flow_share;

constexpr DWORD kMappingSize = 4096;
// The data block follows the header at this offset.
constexpr uint32_t kBlockOffset = 32;
constexpr DWORD kWriteWaitMs = 500;

volatile LONG* WordAt(unsigned char* block, size_t offset) { return reinterpret_cast<volatile LONG*>(block + offset); }

}  // namespace

bool ReadNetworkTotals(NetworkTotals& totals) {
    MIB_IF_TABLE2* table = nullptr;
    if (::GetIfTable2(&table) != NO_ERROR || !table) return false;
    NetworkTotals sum;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IF_ROW2& row = table->Table[i];
        if (row.Type == IF_TYPE_SOFTWARE_LOOPBACK || row.OperStatus != IfOperStatusUp) continue;
        // Filter interfaces repeat the counters of the adapter below them.
        if (row.InterfaceAndOperStatusFlags.FilterInterface) continue;
        sum.received += row.InOctets;
        sum.sent += row.OutOctets;
    }
    ::FreeMibTable(table);
    // Assigned only after a full pass, so a failed read leaves the caller's totals untouched.
    totals = sum;
    return true;
}

uint64_t RatePerSecond(uint64_t before, uint64_t after, uint64_t elapsedMs) {
    // The subtraction is unsigned and would wrap to a huge rate if the counter went back.
    // Otherwise 5000 to 8000 bytes in 1500 ms gives 3000 * 1000 / 1500 = 2000.
    if (elapsedMs == 0 || after < before) return 0;
    return (after - before) * 1000 / elapsedMs;
}

FlowPublisher::~FlowPublisher() { Stop(); }

bool FlowPublisher::Open() {
    // m_block doubles as the "open" flag: it is set once both the mapping and the view exist.
    if (m_block) return true;
    m_mapping.reset(
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappingSize, kFlowMappingName));
    if (!m_mapping) return false;
    m_view.reset(::MapViewOfFile(m_mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!m_view) {
        m_mapping.reset();
        return false;
    }
    static_cast<uint32_t*>(m_view.get())[kHeaderOffsetWord] = kBlockOffset;
    m_block = static_cast<unsigned char*>(m_view.get()) + kBlockOffset;
    m_presence.reset(::CreateEventW(nullptr, TRUE, FALSE, kPublisherEventName));
    return true;
}

bool FlowPublisher::Start() {
    if (m_thread) return true;
    if (!Open()) return false;
    m_stop.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (m_stop) m_thread.reset(::CreateThread(nullptr, 0, &PublishThread, this, 0, nullptr));
    // Also reached when the stop event could not be made; Stop then releases what Open created.
    if (!m_thread) {
        Stop();
        return false;
    }
    return true;
}

void FlowPublisher::Stop() {
    if (m_thread) {
        ::SetEvent(m_stop.get());
        ::WaitForSingleObject(m_thread.get(), INFINITE);
        m_thread.reset();
    }
    m_stop.reset();
    m_presence.reset();
    m_block = nullptr;
    m_view.reset();
    m_mapping.reset();
}

bool FlowPublisher::Publish(uint64_t download, uint64_t upload) {
    if (!m_block) return false;
    volatile LONG* spin = WordAt(m_block, kSpinWordOffset);
    volatile LONG* readers = WordAt(m_block, kReaderCountOffset);
    volatile LONG* waiting = WordAt(m_block, kWriterWaitingOffset);
    ::InterlockedExchange(waiting, 1);
    const ULONGLONG deadline = ::GetTickCount64() + kWriteWaitMs;
    bool held = false;
    while (!held && ::GetTickCount64() < deadline) {
        if (::InterlockedCompareExchange(spin, 1, 0) == 0) {
            // The reader count is checked only while the spin word is held. If readers are still
            // inside, the word is given back before the sleep.
            held = *readers == 0;
            if (!held) ::InterlockedExchange(spin, 0);
        }
        if (!held) ::Sleep(1);
    }
    if (held) {
        const Counters counters{download, upload, 0, 0, 0, 0, 0, 0};
        std::memcpy(m_block + kCountersOffset, &counters, sizeof(counters));
        ::InterlockedExchange(spin, 0);
    }
    ::InterlockedExchange(waiting, 0);
    return held;
}

DWORD WINAPI FlowPublisher::PublishThread(void* parameter) {
    rz::ReleaseUnusedStack();
    static_cast<FlowPublisher*>(parameter)->Run();
    return 0;
}

void FlowPublisher::Run() {
    NetworkTotals before;
    bool known = ReadNetworkTotals(before);
    ULONGLONG beforeTime = ::GetTickCount64();
    // One wait serves as both the publishing interval and the stop signal, so Stop does not have
    // to sit out the interval.
    while (::WaitForSingleObject(m_stop.get(), kPublishIntervalMs) == WAIT_TIMEOUT) {
        NetworkTotals now;
        // The older snapshot and its time stay, so the next rate is spread over the longer gap.
        if (!ReadNetworkTotals(now)) continue;
        const ULONGLONG nowTime = ::GetTickCount64();
        // If the first read failed, the first good snapshot only becomes the baseline.
        if (known) {
            const uint64_t elapsed = nowTime - beforeTime;
            Publish(RatePerSecond(before.received, now.received, elapsed),
                    RatePerSecond(before.sent, now.sent, elapsed));
        }
        before = now;
        beforeTime = nowTime;
        known = true;
    }
}

}  // namespace flow_publisher

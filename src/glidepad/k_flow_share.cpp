#include "glidepad/k_flow_share.h"

#include "common/text.h"

#include <cstring>

namespace rz {

namespace {

using namespace flow_share;

volatile LONG* WordAt(unsigned char* block, size_t offset) { return reinterpret_cast<volatile LONG*>(block + offset); }

void DebugFailure(const wchar_t* pattern) { ::OutputDebugStringW(Format(pattern, int(::GetLastError())).c_str()); }

bool Expired(ULONGLONG deadline) { return ::GetTickCount64() >= deadline; }

// Counts this reader in: never while the writer waits, only once the spin word is ours and no
// writer holds the count.
bool EnterReader(unsigned char* block) {
    volatile LONG* spin = WordAt(block, kSpinWordOffset);
    volatile LONG* readers = WordAt(block, kReaderCountOffset);
    volatile LONG* writerWaiting = WordAt(block, kWriterWaitingOffset);
    const ULONGLONG deadline = ::GetTickCount64() + KFlowShare::kReadWaitMs;
    while (!Expired(deadline)) {
        if (*writerWaiting != 0) {
            ::InterlockedExchange(readers, 0);
        } else if (::InterlockedCompareExchange(spin, 1, 0) == 0) {
            const bool counted = *readers >= 0;
            if (counted) ::InterlockedIncrement(readers);
            ::InterlockedExchange(spin, 0);
            if (counted) return true;
        }
        ::Sleep(1);
    }
    return false;
}

void LeaveReader(unsigned char* block) {
    volatile LONG* spin = WordAt(block, kSpinWordOffset);
    const ULONGLONG deadline = ::GetTickCount64() + KFlowShare::kReadWaitMs;
    while (::InterlockedCompareExchange(spin, 1, 0) != 0) {
        // A publisher that died holding the word keeps it for ever; the figures read stay good.
        if (Expired(deadline)) return;
        ::Sleep(1);
    }
    ::InterlockedDecrement(WordAt(block, kReaderCountOffset));
    ::InterlockedExchange(spin, 0);
}

uint64_t Since(uint64_t counter, uint64_t base) { return counter > base ? counter - base : 0; }

}  // namespace

unsigned char* LocateDataBlock(void* view, size_t viewSize, size_t blockSize) {
    if (!view || viewSize < kHeaderSize) return nullptr;
    const uint32_t offset = static_cast<const volatile uint32_t*>(view)[kHeaderOffsetWord];
    if (offset % sizeof(uint32_t) != 0 || offset > viewSize || viewSize - offset < blockSize) return nullptr;
    return static_cast<unsigned char*>(view) + offset;
}

unsigned char* LocateDataBlock(void* view, size_t blockSize) {
    MEMORY_BASIC_INFORMATION region{};
    if (!view || ::VirtualQuery(view, &region, sizeof(region)) != sizeof(region)) return nullptr;
    return LocateDataBlock(view, region.RegionSize, blockSize);
}

bool IsFlowPublisherPresent() {
    return UniqueHandle(::OpenEventW(EVENT_ALL_ACCESS, FALSE, kPublisherEventName)).valid();
}

Counters FlowSinceBase(const Counters& raw) {
    Counters figures{};
    figures.third = Since(raw.third, raw.thirdBase);
    figures.fourth = Since(raw.fourth, raw.fourthBase);
    figures.upload = Since(raw.upload, raw.uploadBase);
    figures.download = Since(raw.download, raw.downloadBase);
    return figures;
}

KFlowShare& KFlowShare::Instance() {
    static KFlowShare share;
    return share;
}

HRESULT KFlowShare::Open() {
    std::lock_guard guard(m_lock);
    if (m_flowMapping && m_flowView && m_requestMapping && m_requestView) return S_OK;
    CloseLocked();

    UniqueHandle flowMapping(::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kFlowMappingName));
    if (!flowMapping) {
        DebugFailure(L"OpenFileMapping failed: %d\n");
        return E_FAIL;
    }
    UniqueMapView flowView(::MapViewOfFile(flowMapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!flowView) {
        DebugFailure(L"MapViewOfFile failed: %d\n");
        return E_FAIL;
    }
    // The offset comes from the other process: a block that does not lie inside the view counts
    // as no mapping at all.
    unsigned char* block = LocateDataBlock(flowView.get(), kBlockSize);
    if (!block) return E_FAIL;
    UniqueHandle requestMapping(
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(uint32_t), kRequestMappingName));
    if (!requestMapping) {
        DebugFailure(L"CreateFileMapping failed: %d\n");
        return E_FAIL;
    }
    UniqueMapView requestView(::MapViewOfFile(requestMapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!requestView) {
        DebugFailure(L"MapViewOfFile failed: %d\n");
        return E_FAIL;
    }
    m_flowMapping = std::move(flowMapping);
    m_flowView = std::move(flowView);
    m_requestMapping = std::move(requestMapping);
    m_requestView = std::move(requestView);
    m_block = block;
    return S_OK;
}

void KFlowShare::Request() {
    std::lock_guard guard(m_lock);
    if (m_requestView) ::InterlockedExchange(static_cast<volatile LONG*>(m_requestView.get()), 1);
}

bool KFlowShare::Read(Counters& figures) {
    if (FAILED(Open())) return false;
    std::lock_guard guard(m_lock);
    if (!m_block) return false;
    if (!EnterReader(m_block)) return false;
    Counters raw{};
    std::memcpy(&raw, m_block + kCountersOffset, sizeof(raw));
    LeaveReader(m_block);
    figures = FlowSinceBase(raw);
    return true;
}

void KFlowShare::AddUser() {
    std::lock_guard guard(m_lock);
    ++m_users;
}

void KFlowShare::Detach() {
    std::lock_guard guard(m_lock);
    --m_users;
    if (m_users < 1 && !IsFlowPublisherPresent()) CloseLocked();
}

void KFlowShare::CloseLocked() {
    m_block = nullptr;
    m_requestView.reset();
    m_requestMapping.reset();
    m_flowView.reset();
    m_flowMapping.reset();
}

}  // namespace rz

// The network flow that another process of the suite publishes: the process-wide reader of its
// shared memory, and the request word that tells the publisher someone wants figures.
#pragma once

#include "common/handle.h"
#include "suite/flow_share.h"

#include <cstddef>
#include <mutex>

namespace rz {

// The data block that the header of a mapped view points to, when a block of `blockSize` bytes
// lies whole inside the view's `viewSize` bytes and starts on a 32-bit boundary; null otherwise.
[[nodiscard]] unsigned char* LocateDataBlock(void* view, size_t viewSize, size_t blockSize);
// The same for a view of a mapping, sized by the system.
[[nodiscard]] unsigned char* LocateDataBlock(void* view, size_t blockSize);

// The publisher counts as present while its event exists.
[[nodiscard]] bool IsFlowPublisherPresent();

// Each counter less its base, 0 where the counter is not above its base.
[[nodiscard]] flow_share::Counters FlowSinceBase(const flow_share::Counters& raw);

class KFlowShare {
public:
    // The one reader of the process; its mappings are closed when the module goes.
    static KFlowShare& Instance();

    // Holds the flow mapping and the request mapping, opening what is missing. S_OK when both are
    // held; E_FAIL, holding neither, when one cannot be opened or the flow block is not whole.
    HRESULT Open();
    // Tells the publisher that flow figures are wanted, when the request mapping is held.
    void Request();
    // The figures since their bases; false when the mapping is missing or the publisher holds the
    // block for too long.
    bool Read(flow_share::Counters& figures);

    // Users of the reader: the last one to leave closes the mappings unless a publisher runs.
    void AddUser();
    void Detach();

    // The longest a read waits for the writer before it gives up.
    static constexpr DWORD kReadWaitMs = 500;

private:
    KFlowShare() = default;
    void CloseLocked();

    std::mutex m_lock;
    UniqueHandle m_flowMapping;
    UniqueMapView m_flowView;
    UniqueHandle m_requestMapping;
    UniqueMapView m_requestView;
    unsigned char* m_block = nullptr;
    int m_users = 0;
};

}  // namespace rz

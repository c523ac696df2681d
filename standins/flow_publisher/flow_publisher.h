// The traffic monitor's side of the shared network flow: once a second it stores the machine's
// download and upload rates, in bytes a second, where the ball's sampler reads them. The host
// stand-in runs one for as long as it runs.
#pragma once

#include "common/handle.h"

#include <cstdint>

namespace flow_publisher {

// The bytes received and sent by every interface that is up, loopback left out.
struct NetworkTotals {
    uint64_t received = 0;
    uint64_t sent = 0;
};
[[nodiscard]] bool ReadNetworkTotals(NetworkTotals& totals);

// Bytes a second between two totals `elapsedMs` apart; 0 when no time passed or a counter went
// back (an interface that went away).
[[nodiscard]] uint64_t RatePerSecond(uint64_t before, uint64_t after, uint64_t elapsedMs);

class FlowPublisher {
public:
    static constexpr DWORD kPublishIntervalMs = 1000;

    FlowPublisher() = default;
    FlowPublisher(const FlowPublisher&) = delete;
    FlowPublisher& operator=(const FlowPublisher&) = delete;
    ~FlowPublisher();

    // Creates the flow mapping and the presence event; false when the mapping cannot be made.
    bool Open();
    // Opens and starts publishing the machine's rates once a second.
    bool Start();
    // Ends the worker and waits for it; the mapping and the event go with it.
    void Stop();

    // Writes one pair of rates with bases of 0, taking turns with the readers; false when the
    // block stayed taken too long.
    bool Publish(uint64_t download, uint64_t upload);

private:
    static DWORD WINAPI PublishThread(void* parameter);
    void Run();

    rz::UniqueHandle m_mapping;
    rz::UniqueMapView m_view;
    rz::UniqueHandle m_presence;
    rz::UniqueHandle m_stop;
    rz::UniqueHandle m_thread;
    unsigned char* m_block = nullptr;
};

}  // namespace flow_publisher

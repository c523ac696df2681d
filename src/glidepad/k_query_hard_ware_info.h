// The ball's sampler of the machine's figures: CPU busy and memory load percentages and the
// network flow that the suite's traffic monitor publishes. A worker samples every two seconds
// while not paused; the ball reads the last sample on its tick, and other processes ask for it
// through the method "QueryHardWareInfo" of the object "KQueryHardWareInfo".
#pragma once

#include "common/handle.h"
#include "suite/pellix.h"

#include <cstdint>
#include <memory>

namespace rz {

inline constexpr wchar_t kHardWareInfoObject[] = L"KQueryHardWareInfo";
inline constexpr wchar_t kHardWareInfoMethod[] = L"QueryHardWareInfo";

class KQueryHardWareInfo {
public:
    static constexpr DWORD kSampleIntervalMs = 2000;

    KQueryHardWareInfo();
    KQueryHardWareInfo(const KQueryHardWareInfo&) = delete;
    KQueryHardWareInfo& operator=(const KQueryHardWareInfo&) = delete;
    // Stops serving and leaves the flow reader. A worker still running is told to stop but not
    // waited for: it holds what it uses itself.
    virtual ~KQueryHardWareInfo();

    // Clears the traffic monitor's mark, opens the flow when a publisher runs, starts the worker
    // (it samples once at once, then waits to be resumed) and serves the IPC method.
    void Start();
    // From the owner's thread, never under the loader lock: ends the worker and waits for it,
    // leaves the flow reader and stops serving.
    void Stop();
    void Detach();

    // Pausing keeps the last figures; resuming samples at once.
    void Pause();
    void Resume();

    // The last sample. cpu is -1 until two samples lie apart; the flows are bytes as the
    // publisher gives them, cut to 32 bits.
    [[nodiscard]] int Cpu() const;
    [[nodiscard]] int Mem() const;
    [[nodiscard]] uint32_t UploadFlow() const;
    [[nodiscard]] uint32_t DownloadFlow() const;
    // How many samples were taken, so that a reader can tell a fresh one.
    [[nodiscard]] uint32_t SampleCount() const;

    // The IPC method: "cpu" and "mem" into `out`. Answers 0, also when a bag is missing.
    int32_t QueryHardWareInfo(pellix::IParamBag* in, pellix::IParamBag* out);

private:
    struct Sampler;
    static DWORD WINAPI SampleThread(void* parameter);

    void ClearMonitorMark();
    void Serve();

    std::shared_ptr<Sampler> m_sampler;
    UniqueHandle m_thread;
    bool m_detached = false;
    bool m_serving = false;
};

}  // namespace rz

// The speed-up module as a stand-in. The speed-up trims the working sets of the processes it may
// open and answers the bytes that really gained. The speed-up window's background object keeps no
// window of its own and offers no speed-up: it only answers its calls.
#include "working_set_trim.h"

#include "suite/tirrask.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace {

class SpeedUp final : public tirrask::ISpeedUp {
public:
    int32_t Initialise() override { return 0; }
    void Reserved1() override {}
    void Reserved2() override {}
    void Run() override {
        // One trim at a time; a second caller waits and then trims again.
        std::lock_guard lock(m_runLock);
        m_freed = tirrask::TrimWorkingSets().gained;
    }
    // The speed-up belongs to the library and lives as long as it: a caller's release frees nothing.
    void Release() override {}
    uint64_t FreedBytes() override { return m_freed; }

private:
    std::mutex m_runLock;
    std::atomic<uint64_t> m_freed{0};
};

class FloatBgt final : public tirrask::ISpeedUpFloatBgt {
public:
    void Reserved0() override {}
    void Start() override {}
    void Stop() override {}
    void Reserved3() override {}
    void Release() override { delete this; }
    void Refresh() override {}
};

SpeedUp g_speedUp;

}  // namespace

extern "C" long __stdcall TirraskGetInterface(const GUID* interfaceId, void** object) {
    constexpr long kNoInterface = static_cast<long>(0x80004002L);
    constexpr long kBadPointer = static_cast<long>(0x80004003L);
    if (!object) return kBadPointer;
    *object = nullptr;
    if (!interfaceId || std::memcmp(interfaceId, &tirrask::kSpeedUpId, sizeof(GUID)) != 0) return kNoInterface;
    *object = static_cast<tirrask::ISpeedUp*>(&g_speedUp);
    return 0;
}

extern "C" tirrask::ISpeedUpFloatBgt* __stdcall TirraskGetKSpeedUpFloatBgt() { return new (std::nothrow) FloatBgt; }

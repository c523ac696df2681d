// The machine's CPU busy percentage, from the system's idle, kernel and user times between two
// readings.
#pragma once

#include <cstdint>

namespace rz {

// The system times in 100 ns units; kernel time includes idle time.
struct CpuTimes {
    uint64_t idle = 0;
    uint64_t kernel = 0;
    uint64_t user = 0;
};

class KSysCPU {
public:
    KSysCPU() = default;
    virtual ~KSysCPU() = default;

    // The busy percentage since the last reading; -1 when the times cannot be read.
    int GetUsage();
    // The same for times read by the caller: -1 for the first reading and when no time passed (the
    // earlier reading is then kept); 0 for a result outside 0 to 100.
    int Update(const CpuTimes& now);

    // The last valid percentage, -1 before there is one.
    [[nodiscard]] int LastValue() const { return m_last; }
    void SetLastValue(int value) { m_last = value; }

private:
    CpuTimes m_previous;
    int m_last = -1;
};

}  // namespace rz

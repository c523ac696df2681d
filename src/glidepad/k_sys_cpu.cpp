#include "glidepad/k_sys_cpu.h"

#include "common/win.h"

namespace rz {

namespace {

uint64_t Ticks(const FILETIME& time) { return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

}  // namespace

int KSysCPU::GetUsage() {
    FILETIME idle{}, kernel{}, user{};
    if (!::GetSystemTimes(&idle, &kernel, &user)) return -1;
    return Update({Ticks(idle), Ticks(kernel), Ticks(user)});
}

int KSysCPU::Update(const CpuTimes& now) {
    if (m_previous.user == 0) {
        m_previous = now;
        return -1;
    }
    const int64_t total = int64_t(now.user - m_previous.user) + int64_t(now.kernel - m_previous.kernel);
    if (total == 0) return -1;
    const int64_t idle = int64_t(now.idle - m_previous.idle);
    const int64_t busy = (total - idle) * 100 / total;
    m_previous = now;
    return busy >= 0 && busy <= 100 ? int(busy) : 0;
}

}  // namespace rz

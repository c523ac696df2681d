#include "glidepad/k_set_thread_priority.h"

#include "common/win.h"

namespace rz {

void KSetThreadPriority::RestoreNormal() {
    if (!m_raised) return;
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    m_raised = 0;
}

}  // namespace rz

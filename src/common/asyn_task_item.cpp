#include "common/asyn_task_item.h"

#include "common/thread_handle.h"

#include <process.h>

namespace rz {

namespace {
unsigned __stdcall RunTask(void* task) {
    static_cast<IAsynTask*>(task)->Run();
    return 0;
}
}  // namespace

bool KAsynTaskItem::Start(IAsynTask* task) {
    m_task = task;
    KThreadHandle::Close(m_thread);
    if (!task) return false;
    m_thread.reset(reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &RunTask, task, 0, nullptr)));
    return m_thread.valid();
}

bool KAsynTaskItem::IsRunning() const { return KThreadHandle::IsRunning(m_thread.get()); }

KAsynTaskItem::~KAsynTaskItem() {
    if (m_task) m_task->Stop();
    if (IsRunning()) KThreadHandle::Wait(m_thread.get(), INFINITE);
    if (m_task) m_task->Release();
    KThreadHandle::Close(m_thread);
}

}  // namespace rz

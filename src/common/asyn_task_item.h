// One task and the thread that runs it. Destroying the item stops the task, waits for its
// thread without a time limit and releases the task.
#pragma once

#include "common/asyn_task.h"
#include "common/handle.h"

namespace rz {

class KAsynTaskItem {
public:
    KAsynTaskItem() = default;
    KAsynTaskItem(const KAsynTaskItem&) = delete;
    KAsynTaskItem& operator=(const KAsynTaskItem&) = delete;
    virtual ~KAsynTaskItem();

    // Takes `task` and starts a thread that runs it. False when no thread could be started: the
    // item then counts as ended and still stops and releases the task when destroyed.
    bool Start(IAsynTask* task);
    [[nodiscard]] bool IsRunning() const;

private:
    UniqueHandle m_thread;
    IAsynTask* m_task = nullptr;
};

}  // namespace rz

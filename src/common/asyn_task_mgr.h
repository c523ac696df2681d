// Runs each added task on a thread of its own and reaps the items whose threads have ended.
// It takes no lock: its owner serialises AddTask and Clear. Clear it (or destroy it) before the
// module unloads, never under the loader lock: it waits for the tasks' threads.
#pragma once

#include "common/asyn_task_item.h"

#include <memory>
#include <vector>

namespace rz {

class KAsynTaskMgr {
public:
    KAsynTaskMgr() = default;
    KAsynTaskMgr(const KAsynTaskMgr&) = delete;
    KAsynTaskMgr& operator=(const KAsynTaskMgr&) = delete;
    virtual ~KAsynTaskMgr();

    // Reaps the ended items, then starts `task` on a new thread. The manager owns the task from
    // here on (it is given back through Release). Null for a null task.
    KAsynTaskItem* AddTask(IAsynTask* task);
    // Stops every task and waits for each in turn.
    void Clear();

    [[nodiscard]] size_t ItemCount() const { return m_items.size(); }

private:
    std::vector<std::unique_ptr<KAsynTaskItem>> m_items;
};

}  // namespace rz

#include "common/asyn_task_mgr.h"

#include <algorithm>

namespace rz {

KAsynTaskMgr::~KAsynTaskMgr() { Clear(); }

KAsynTaskItem* KAsynTaskMgr::AddTask(IAsynTask* task) {
    if (!task) return nullptr;
    std::erase_if(m_items, [](const std::unique_ptr<KAsynTaskItem>& item) { return !item->IsRunning(); });
    auto item = std::make_unique<KAsynTaskItem>();
    item->Start(task);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void KAsynTaskMgr::Clear() {
    std::vector<std::unique_ptr<KAsynTaskItem>> items;
    items.swap(m_items);
    items.clear();
}

}  // namespace rz

#include "common/posted.h"

#include <mutex>
#include <unordered_map>

namespace rz {
namespace {

struct Pending {
    HWND window;
    const std::type_info* type;
    posted_detail::Deleter deleter;
};

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::unordered_map<void*, Pending>& Table() {
    static std::unordered_map<void*, Pending> table;
    return table;
}

}  // namespace

namespace posted_detail {

bool Post(HWND window, UINT message, WPARAM wParam, void* payload, const std::type_info& type, Deleter deleter) {
    {
        std::lock_guard guard(Lock());
        Table()[payload] = {window, &type, deleter};
    }
    if (::PostMessageW(window, message, wParam, reinterpret_cast<LPARAM>(payload))) return true;
    {
        std::lock_guard guard(Lock());
        Table().erase(payload);
    }
    deleter(payload);
    return false;
}

void* Take(LPARAM lParam, const std::type_info& type) {
    void* payload = reinterpret_cast<void*>(lParam);
    std::lock_guard guard(Lock());
    auto it = Table().find(payload);
    if (it == Table().end() || *it->second.type != type) return nullptr;
    Table().erase(it);
    return payload;
}

}  // namespace posted_detail

void DiscardPostedTo(HWND window) {
    std::unordered_map<void*, Pending> dropped;
    {
        std::lock_guard guard(Lock());
        for (auto it = Table().begin(); it != Table().end();) {
            if (it->second.window == window) {
                dropped.insert(*it);
                it = Table().erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& [payload, pending] : dropped) pending.deleter(payload);
}

}  // namespace rz

// A list of observers and the lock that guards it. The lock is recursive, because a notifying
// owner holds it while it calls back into itself.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

template <typename T>
class KObserverT {
public:
    // Appends `observer` unless it is null or registered already.
    void AddObserver(T* observer) {
        if (!observer) return;
        std::lock_guard lock(m_observerLock);
        if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
            m_observers.push_back(observer);
    }
    // Removes the first equal pointer; nothing when absent.
    void RemoveObserver(T* observer) {
        std::lock_guard lock(m_observerLock);
        const auto found = std::find(m_observers.begin(), m_observers.end(), observer);
        if (found != m_observers.end()) m_observers.erase(found);
    }
    // Calls `notify` on every observer in registration order, under the lock.
    template <typename Notify>
    void ForEachObserver(Notify notify) {
        std::lock_guard lock(m_observerLock);
        for (T* observer : m_observers) notify(observer);
    }

protected:
    std::recursive_mutex m_observerLock;
    std::vector<T*> m_observers;
};

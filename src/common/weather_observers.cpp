#include "common/weather_observers.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace rz {

namespace {

struct ObserverList {
    std::mutex lock;
    std::vector<TObserver*> observers;
};

ObserverList& Observers() {
    static ObserverList list;
    return list;
}

}  // namespace

void AddWeatherObserver(TObserver* observer) {
    if (!observer) return;
    ObserverList& list = Observers();
    std::lock_guard guard(list.lock);
    list.observers.push_back(observer);
}

void RemoveWeatherObserver(TObserver* observer) {
    ObserverList& list = Observers();
    std::lock_guard guard(list.lock);
    const auto found = std::find(list.observers.begin(), list.observers.end(), observer);
    if (found != list.observers.end()) list.observers.erase(found);
}

void NotifyWeatherObservers() {
    ObserverList& list = Observers();
    std::lock_guard guard(list.lock);
    for (TObserver* observer : list.observers) observer->OnWeatherChanged();
}

}  // namespace rz

// The process-wide list of windows that want to know when the weather data were refreshed. The
// ball joins it when it is built and leaves it at shut-down; the weather side calls every member
// on the ball's thread once new data are in.
#pragma once

namespace rz {

class TObserver {
public:
    // The weather data changed. Runs while the list is locked: it must not join or leave the list.
    virtual void OnWeatherChanged() = 0;

protected:
    ~TObserver() = default;
};

// Appends `observer`; a pointer may be added more than once.
void AddWeatherObserver(TObserver* observer);
// Removes the first entry equal to `observer`.
void RemoveWeatherObserver(TObserver* observer);
// Calls every observer in the order they were added.
void NotifyWeatherObservers();

}  // namespace rz

// Sends user-persona events to the suite's persona service from a short-lived worker thread, so
// that the ball's thread never waits for that service. The worker lives while events keep
// arriving and ends when it finds nothing new; the next push starts another.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct PersonaEvent {
    int event = 0;
    int action = 0;
    std::wstring tag;
};

class KPersonaEventQueue {
public:
    using Sender = std::function<int(const PersonaEvent&)>;

    // `sender` delivers one event (CallPersonaServer by default); Stop waits `stopWaitMs` for a
    // worker.
    explicit KPersonaEventQueue(Sender sender = {}, unsigned long stopWaitMs = 5000);
    KPersonaEventQueue(const KPersonaEventQueue&) = delete;
    KPersonaEventQueue& operator=(const KPersonaEventQueue&) = delete;
    ~KPersonaEventQueue() { Stop(); }

    // The ball was clicked: queues {event 9, action 3, no tag}. The ball's thread.
    void Push();
    // Asks the worker to end and waits for it a while; a worker still inside a call finishes on
    // its own, as it holds the queue's state with the queue. Later pushes send nothing.
    void Stop();
    // Whether a worker runs now.
    [[nodiscard]] bool IsWorking() const;

    // One event to "IPersonaIpcServer": its "result", 0 when the call failed.
    static int CallPersonaServer(int event, int action, const std::wstring& tag);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

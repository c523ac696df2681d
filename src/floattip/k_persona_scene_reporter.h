// Tells the suite's user-profile service that the user clicked a scene in a tip. Events are
// queued and sent from a worker thread; when the service cannot be reached an event becomes a
// line of the service's event file, which it reads later.
#pragma once
#include <memory>
#include <string>

struct PersonaSceneEvent {
    std::wstring categoryId;
    int host = 0;
    std::wstring extra;
};

class KPersonaSceneReporter {
public:
    // `eventFolder` holds event2.dat; empty means halvora\velm\persona under the common
    // application-data folder.
    explicit KPersonaSceneReporter(std::wstring eventFolder = {});
    KPersonaSceneReporter(const KPersonaSceneReporter&) = delete;
    KPersonaSceneReporter& operator=(const KPersonaSceneReporter&) = delete;
    // Asks a running worker to stop and waits for it at most 5 s; a worker still inside a call
    // then finishes on its own, since it shares the queue and events.
    ~KPersonaSceneReporter();

    // Queues the event and starts the worker when none runs; returns 1. Any thread.
    int Post(const wchar_t* categoryId, int host, const wchar_t* extra);

    // Whether no worker runs (the queue has been sent).
    [[nodiscard]] bool Idle() const;

    // One call to the service; on failure the event's line is appended to the event file.
    // The service's "result" on success, else 0.
    static int Send(const PersonaSceneEvent& event, const std::wstring& eventFolder);
    // halvora\velm\persona under the common application-data folder; empty when the shell gives none.
    [[nodiscard]] static std::wstring DefaultEventFolder();
    // The line of the event file, without its line end: table, category, host, date, extra.
    [[nodiscard]] static std::wstring EventLine(const PersonaSceneEvent& event, const std::wstring& date);
    // Each character cut to its low byte, in standard Base64.
    [[nodiscard]] static std::wstring EncodeExtra(const std::wstring& extra);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

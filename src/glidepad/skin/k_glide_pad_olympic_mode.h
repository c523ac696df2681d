// Olympic mode: while a cloud switch allows it, a worker wakes at the cloud file's interval and,
// once another process signals "Global\KOlympicMode_Open", asks the ball for the event skin, once
// per user file; when the cloud file asks for it, it asks the ball to go back. A skin the user
// picks by hand, or a declined event skin, ends the mode for good. The ball owns it.
#pragma once

#include "common/handle.h"
#include "glidepad/skin/k_olympic_mode_observer.h"

#include <functional>
#include <string>

class KGlidePadOlympicMode {
public:
    // What the worker reads of the world; each has the product's answer by default.
    struct Probes {
        // The skin manager's current skin id.
        std::function<std::wstring()> currentSkin;
        // The ball's show setting.
        std::function<bool()> ballShown;
    };

    // `folder` (ending with a backslash) holds data\olympiccfg_*.ini; empty means this module's
    // folder.
    explicit KGlidePadOlympicMode(std::wstring folder = {}, Probes probes = {});
    KGlidePadOlympicMode(const KGlidePadOlympicMode&) = delete;
    KGlidePadOlympicMode& operator=(const KGlidePadOlympicMode&) = delete;
    ~KGlidePadOlympicMode() { Stop(); }

    void SetObserver(KOlympicModeObserver* observer) { m_observer = observer; }
    // Starts the worker unless the cloud switch is off, the user declined the event skin or
    // changed the skin by hand, or a worker runs.
    void Start();
    // Ends the worker. The worker may be waiting for the ball's thread, which may be this one, so
    // messages sent to this thread are served meanwhile.
    void Stop();
    [[nodiscard]] bool IsRunning() const { return m_thread.valid(); }
    [[nodiscard]] const std::wstring& Folder() const { return m_folder; }

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Thread();

    KOlympicModeObserver* m_observer = nullptr;
    rz::UniqueHandle m_stop;
    rz::UniqueHandle m_thread;
    std::wstring m_folder;
    Probes m_probes;
};

// Runs the suite's speed-up module on a worker thread of its own and keeps the bytes its last run
// freed. The module is loaded on the first run and stays loaded. When a run ends, the worker calls
// the caller's completion on its own thread, after the freed size is stored.
#pragma once

#include "common/handle.h"
#include "common/module_holder.h"

#include "suite/tirrask.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// The bytes that one run of `speedUp` freed: operations 3 and 5 only on a module that initialised,
// otherwise nothing runs and 0 is freed, as without the library.
[[nodiscard]] uint64_t RunSpeedUp(tirrask::ISpeedUp* speedUp, bool initialised);

class KSpeedUpWorker {
public:
    using Completion = std::function<void()>;

    // `libraryPath` empty: the module beside the host executable.
    explicit KSpeedUpWorker(std::wstring libraryPath = {});
    // Waits for a running worker, which uses this object.
    ~KSpeedUpWorker();
    KSpeedUpWorker(const KSpeedUpWorker&) = delete;
    KSpeedUpWorker& operator=(const KSpeedUpWorker&) = delete;

    // Called on the worker thread at the end of every run; set it before the first Start.
    void SetCompletion(Completion completion) { m_completion = std::move(completion); }

    // Starts a run unless one is still going; false then, or when no thread could start.
    bool Start();
    // True when no run is going, or it ended within `timeoutMs`; serves sent messages meanwhile.
    bool Wait(DWORD timeoutMs);
    // Shut-down: waits for a running worker without a limit, then gives the module's interface
    // back. The library stays loaded; a later Start asks it for the interface again.
    void Release();

    // The bytes freed by the last finished run; read it after the completion was called.
    [[nodiscard]] uint64_t FreedSize() const { return m_freedSize.load(); }
    // True once the module was loaded and initialised; a run before that frees nothing.
    [[nodiscard]] bool IsReady() const { return m_initialised.load(); }

private:
    unsigned Run(int unused);
    void Load();

    tirrask::ISpeedUp* m_speedUp = nullptr;
    std::atomic<bool> m_initialised{false};
    Completion m_completion;
    rz::KModuleHolder m_module;
    std::wstring m_libraryPath;
    std::mutex m_threadLock;  // guards m_thread against Start and Wait from two threads
    rz::UniqueHandle m_thread;
    std::atomic<uint64_t> m_freedSize{0};
};

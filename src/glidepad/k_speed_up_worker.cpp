#include "glidepad/k_speed_up_worker.h"

#include "common/lazy_library.h"
#include "common/member_thread.h"
#include "common/module_path.h"
#include "common/thread_handle.h"
#include "common/thread_wait.h"

uint64_t RunSpeedUp(tirrask::ISpeedUp* speedUp, bool initialised) {
    if (!speedUp || !initialised) return 0;
    speedUp->Run();
    return speedUp->FreedBytes();
}

KSpeedUpWorker::KSpeedUpWorker(std::wstring libraryPath) : m_libraryPath(std::move(libraryPath)) {
    if (m_libraryPath.empty()) m_libraryPath = rz::GetModuleDir(nullptr) + tirrask::kLibraryName;
}

KSpeedUpWorker::~KSpeedUpWorker() { (void)Wait(INFINITE); }

bool KSpeedUpWorker::Start() {
    std::lock_guard lock(m_threadLock);
    if (rz::KThreadHandle::IsRunning(m_thread.get())) return false;
    rz::UniqueHandle thread = StartMemberThread(this, &KSpeedUpWorker::Run, 0);
    if (!thread) return false;
    m_thread = std::move(thread);
    return true;
}

bool KSpeedUpWorker::Wait(DWORD timeoutMs) {
    HANDLE copy = nullptr;
    {
        std::lock_guard lock(m_threadLock);
        if (!m_thread) return true;
        // A copy of our own, since a later Start may close the held handle while we wait.
        const HANDLE self = ::GetCurrentProcess();
        if (!::DuplicateHandle(self, m_thread.get(), self, &copy, SYNCHRONIZE, FALSE, 0)) return false;
    }
    const rz::UniqueHandle thread(copy);
    return rz::WaitServingMessages(thread.get(), timeoutMs);
}

void KSpeedUpWorker::Release() {
    (void)Wait(INFINITE);
    std::lock_guard lock(m_threadLock);
    if (m_speedUp) m_speedUp->Release();
    m_speedUp = nullptr;
    m_initialised = false;
}

unsigned KSpeedUpWorker::Run(int) {
    Load();
    m_freedSize = RunSpeedUp(m_speedUp, m_initialised);
    if (m_completion) m_completion();
    return 0;
}

void KSpeedUpWorker::Load() {
    // A module that failed to initialise is not asked again: it counts as missing.
    if (m_initialised || m_speedUp) return;
    if (!rz::FileExists(m_libraryPath) || !m_module.Load(m_libraryPath.c_str())) return;
    const auto getInterface = rz::ProcAs<tirrask::GetInterfaceFunction>(m_module.GetProc(tirrask::kGetInterfaceExport));
    if (!getInterface) return;
    void* object = nullptr;
    if (getInterface(&tirrask::kSpeedUpId, &object) < 0 || !object) return;
    m_speedUp = static_cast<tirrask::ISpeedUp*>(object);
    m_initialised = m_speedUp->Initialise() >= 0;
}

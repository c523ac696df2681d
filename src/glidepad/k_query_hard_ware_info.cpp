#include "glidepad/k_query_hard_ware_info.h"

#include "common/event.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/thread_stack.h"
#include "glidepad/k_flow_share.h"
#include "glidepad/k_sys_cpu.h"

#include <atomic>

namespace rz {

namespace {

// The traffic monitor's own shared memory; the sampler clears one word of it when it starts.
constexpr wchar_t kMonitorMappingName[] = L"Global\\844507BE-F83E-4c9f-B0FD-58544A3C9F83";
constexpr size_t kMonitorBlockSize = 44;
constexpr size_t kMonitorMarkOffset = 40;

}  // namespace

// What the worker uses: it keeps its own reference, so that it may end after its owner.
struct KQueryHardWareInfo::Sampler {
    KSysCPU cpuTimes;
    MEMORYSTATUSEX memory{};
    std::atomic<int> cpu{-1};
    std::atomic<int> mem{0};
    std::atomic<uint32_t> uploadFlow{0};
    std::atomic<uint32_t> downloadFlow{0};
    std::atomic<uint32_t> samples{0};
    std::atomic<int> paused{1};
    KEvent stop;
    KEvent wake;

    void Sample();
    void SampleFlow();
};

void KQueryHardWareInfo::Sampler::Sample() {
    memory.dwLength = sizeof(memory);
    ::GlobalMemoryStatusEx(&memory);
    const int usage = cpuTimes.GetUsage();
    if (usage != -1) cpuTimes.SetLastValue(usage);
    cpu.store(cpuTimes.LastValue());
    mem.store(int(memory.dwMemoryLoad));
    SampleFlow();
    samples.fetch_add(1);
}

void KQueryHardWareInfo::Sampler::SampleFlow() {
    KFlowShare& share = KFlowShare::Instance();
    if (FAILED(share.Open())) return;
    share.Request();
    flow_share::Counters figures{};
    if (!share.Read(figures)) return;
    downloadFlow.store(static_cast<uint32_t>(figures.download));
    uploadFlow.store(static_cast<uint32_t>(figures.upload));
}

KQueryHardWareInfo::KQueryHardWareInfo() : m_sampler(std::make_shared<Sampler>()) {
    static_assert(sizeof(MEMORYSTATUSEX) == 64);
    KFlowShare::Instance().AddUser();
}

KQueryHardWareInfo::~KQueryHardWareInfo() {
    m_sampler->stop.Set();
    if (m_serving) {
        if (pellix::IServer* server = GetIpcInterface()) server->RemoveObject(kHardWareInfoObject);
    }
    if (!m_detached) Detach();
}

void KQueryHardWareInfo::Start() {
    ClearMonitorMark();
    if (IsFlowPublisherPresent()) (void)KFlowShare::Instance().Open();
    // One worker at a time: a second start leaves the running one to go on.
    if (!m_thread || ::WaitForSingleObject(m_thread.get(), 0) == WAIT_OBJECT_0) {
        Sampler& sampler = *m_sampler;
        if (!sampler.stop.valid()) sampler.stop.Create(nullptr, true);
        if (!sampler.wake.valid()) sampler.wake.Create(nullptr, false);
        sampler.stop.Reset();
        auto* reference = new std::shared_ptr<Sampler>(m_sampler);
        HANDLE thread = ::CreateThread(nullptr, 0, &SampleThread, reference, 0, nullptr);
        if (thread)
            m_thread.reset(thread);
        else
            delete reference;
    }
    Serve();
}

void KQueryHardWareInfo::ClearMonitorMark() {
    UniqueHandle mapping(::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kMonitorMappingName));
    if (!mapping) return;
    UniqueMapView view(::MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    // The offset comes from the other process: only a block inside the view is written.
    if (unsigned char* block = LocateDataBlock(view.get(), kMonitorBlockSize)) {
        ::InterlockedExchange(reinterpret_cast<volatile LONG*>(block + kMonitorMarkOffset), 0);
    }
}

void KQueryHardWareInfo::Serve() {
    pellix::IServer* server = GetIpcInterface();
    if (!server) return;
    // Registered on every start: stopping removes the object with its methods.
    if (!m_serving) {
        server->RegisterMethod(
            kHardWareInfoObject, kHardWareInfoMethod,
            PellixExecWrap<KQueryHardWareInfo>::Create(this, &KQueryHardWareInfo::QueryHardWareInfo));
        m_serving = true;
    }
    server->StartServing(kHardWareInfoObject);
}

void KQueryHardWareInfo::Stop() {
    m_sampler->stop.Set();
    if (m_thread) {
        ::WaitForSingleObject(m_thread.get(), INFINITE);
        m_thread.reset();
    }
    if (!m_detached) Detach();
    if (m_serving) {
        if (pellix::IServer* server = GetIpcInterface()) server->RemoveObject(kHardWareInfoObject);
        m_serving = false;
    }
}

void KQueryHardWareInfo::Detach() {
    KFlowShare::Instance().Detach();
    m_detached = true;
}

void KQueryHardWareInfo::Pause() { m_sampler->paused.store(1); }

void KQueryHardWareInfo::Resume() {
    m_sampler->paused.store(0);
    m_sampler->wake.Set();
}

int KQueryHardWareInfo::Cpu() const { return m_sampler->cpu.load(); }
int KQueryHardWareInfo::Mem() const { return m_sampler->mem.load(); }
uint32_t KQueryHardWareInfo::UploadFlow() const { return m_sampler->uploadFlow.load(); }
uint32_t KQueryHardWareInfo::DownloadFlow() const { return m_sampler->downloadFlow.load(); }
uint32_t KQueryHardWareInfo::SampleCount() const { return m_sampler->samples.load(); }

int32_t KQueryHardWareInfo::QueryHardWareInfo(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (in && out) {
        out->SetInt(L"cpu", Cpu());
        out->SetInt(L"mem", Mem());
    }
    return 0;
}

DWORD WINAPI KQueryHardWareInfo::SampleThread(void* parameter) {
    rz::ReleaseUnusedStack();
    const std::unique_ptr<std::shared_ptr<Sampler>> reference(static_cast<std::shared_ptr<Sampler>*>(parameter));
    Sampler& sampler = **reference;
    sampler.Sample();
    while (true) {
        const int woken = sampler.stop.WaitEither(sampler.wake, kSampleIntervalMs);
        if (woken == 0 || woken == -2) break;
        if (sampler.paused.load() == 0) sampler.Sample();
    }
    return 0;
}

}  // namespace rz

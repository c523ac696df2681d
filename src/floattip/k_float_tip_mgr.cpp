#include "floattip/k_float_tip_mgr.h"

#include "common/log_queue.h"
#include "common/member_thread.h"
#include "common/module_log.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/pop/pop_client_warp.h"
#include "common/process_util.h"
#include "common/telvo/k_telvo_report_client.h"
#include "common/text.h"
#include "common/thread_wait.h"
#include "common/tip_settings.h"
#include "floattip/k_monitor.h"
#include "floattip/tip_admission.h"
#include "floattip/tip_factory.h"
#include "scripthost/xr_engine_api.h"

#include <clocale>
#include <ctime>
#include <mutex>
#include <set>

namespace {

constexpr wchar_t kHiddenWindowClass[] = L"HideWindowForTipMgr";
constexpr wchar_t kNoInterruptEvent[] = L"Global\\5C2C71C6-62D0-957A-2CCD-6F9919659DB3-glidepad_no_interrupt";
constexpr wchar_t kRefusalTable[] = L"velm_ball_popfailed";
constexpr DWORD kWakeMs = 1000;
constexpr int kOfficeKindA = 7;
constexpr int kOfficeKindB = 11;

// The parameters of the messages sent to the hidden window, registered by the sender for the time
// of the call: a message of another process, with any wParam, names none of them and is ignored.
class SentCalls {
public:
    void Add(WPARAM value) {
        std::lock_guard guard(m_lock);
        m_values.insert(value);
    }
    void Remove(WPARAM value) {
        std::lock_guard guard(m_lock);
        if (const auto found = m_values.find(value); found != m_values.end()) m_values.erase(found);
    }
    [[nodiscard]] bool Holds(WPARAM value) {
        std::lock_guard guard(m_lock);
        return m_values.count(value) != 0;
    }

private:
    std::mutex m_lock;
    std::multiset<WPARAM> m_values;
};

SentCalls& Sent() {
    static SentCalls calls;
    return calls;
}

LRESULT SendRegistered(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Sent().Add(wParam);
    const LRESULT result = ::SendMessageW(window, message, wParam, lParam);
    Sent().Remove(wParam);
    return result;
}

void WriteLogLine(const std::wstring& line) {
    rz::WriteModuleLogLine(line.c_str());
    rz::KLogQueue::Instance().Write(L"%s", line.c_str());
}

bool IsActiveWinIsOfficeSoftware(KQuerySoftwareWrap& query, bool& started) {
    const HWND front = ::GetForegroundWindow();
    if (!front) return false;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(front, &processId);
    const std::wstring path = rz::GetProcessPathById(processId);
    if (path.empty()) return false;
    // Started at the first question, so that a manager asked for no tip loads no detector.
    if (!started) {
        query.Init();
        started = true;
    }
    std::vector<SoftQueryResult> results;
    if (FAILED(query.Query({path}, results, false))) return false;
    for (const SoftQueryResult& result : results)
        if (result.valueA == kOfficeKindA || result.valueA == kOfficeKindB) return true;
    return false;
}

}  // namespace

// The machine, the ball and the pop centre as admission sees them.
class KFloatTipMgr::Environment final : public TipAdmissionEnv {
public:
    explicit Environment(KFloatTipMgr& manager) : m_manager(manager) {}

    int BallShowSetting() override { return rz::IsBallShowSetting(); }
    int ActivePetId() override { return rz::GetActivePetId(); }
    bool HasExternalMonitor() override { return KMonitor::HasEexternalMonitor(); }
    bool IsOfficeInFront() override {
        return IsActiveWinIsOfficeSoftware(m_manager.m_softwareQuery, m_manager.m_softwareQueryStarted);
    }
    bool IsNoInterruptSet() override {
        rz::UniqueHandle event(::OpenEventW(SYNCHRONIZE, FALSE, kNoInterruptEvent));
        return event && ::WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0;
    }
    bool ShouldPop(int popId) override { return KPopClientWarp().ShouldPop(popId); }
    int64_t NowSeconds() override { return _time64(nullptr); }
    DWORD NowTick() override { return ::GetTickCount(); }
    POINT CursorPos() override {
        POINT point{};
        ::GetCursorPos(&point);
        return point;
    }
    pellix::IParamBag* NewBag() override { return CreatePellixParamBag(); }
    IKFloatTip* CreateTip(const std::wstring& name) override {
        IKFloatTip* tip = m_manager.m_maker ? m_manager.m_maker(name) : nullptr;
        // The pushed tips report their shows and clicks through the manager's queue.
        if (tip) tip->SetReportQueue(&m_manager.m_reportQueue);
        return tip;
    }
    void ReportRefusal(int tipType, int reason) override {
        KTelvoReportClient report;
        report.SetTable(kRefusalTable);
        report.AddInt(L"type_", tipType);
        report.AddInt(L"reason", reason);
        report.Write();
    }
    void Log(const std::wstring& line) override { WriteLogLine(line); }

private:
    KFloatTipMgr& m_manager;
};

KFloatTipMgr& KFloatTipMgr::Instance() {
    static KFloatTipMgr manager(&CreateTipByName);
    return manager;
}

KFloatTipMgr::KFloatTipMgr(TipMaker maker) : m_maker(std::move(maker)) {}

KFloatTipMgr::~KFloatTipMgr() = default;

bool KFloatTipMgr::Init() {
    if (!m_work.valid()) m_work.Create(nullptr, true);
    m_reportQueue.Start();
    if (!m_thread) {
        // Made before the thread, so that an Uninit right after this finds an event to set.
        m_stop.Create(nullptr, true);
        m_ready.Create(nullptr, true);
        m_thread = StartMemberThread(this, &KFloatTipMgr::ThreadProc, 0);
        m_threadFailed = !m_thread;
    }
    pellix::IServer* server = GetIpcInterface();
    if (!server || m_published) return m_published;
    server->RegisterMethod(kTipMgrService, L"ShowTip",
                           PellixExecWrap<KFloatTipMgr>::Create(this, &KFloatTipMgr::ShowTip));
    server->RegisterMethod(kTipMgrService, L"GetTipStatus",
                           PellixExecWrap<KFloatTipMgr>::Create(this, &KFloatTipMgr::GetTipStatus));
    server->RegisterMethod(kTipMgrService, L"CloseTip",
                           PellixExecWrap<KFloatTipMgr>::Create(this, &KFloatTipMgr::CloseTip));
    m_published = server->StartServing(kTipMgrService) == pellix::kOk;
    if (!m_published) server->RemoveObject(kTipMgrService);
    return m_published;
}

bool KFloatTipMgr::Uninit() {
    if (pellix::IServer* server = GetIpcInterface(); server && m_published) {
        server->StopServing(kTipMgrService);
        server->RemoveObject(kTipMgrService);
        m_published = false;
    }
    m_stop.Set();
    // The manager's thread may be inside SendMessage to the ball, whose thread runs this.
    if (m_thread) (void)rz::WaitServingMessages(m_thread.get(), INFINITE);
    m_thread.reset();
    m_threadFailed = false;
    // Only now that the thread is gone: its passes and admissions used both.
    m_reportQueue.Stop();
    if (m_softwareQueryStarted) m_softwareQuery.Uninit();
    m_softwareQueryStarted = false;
    return true;
}

int32_t KFloatTipMgr::RunOnThread(UINT message, pellix::IParamBag* request, pellix::IParamBag* response,
                                  int32_t noWindow) {
    if (OnManagerThread()) {
        switch (message) {
            case WM_TIPMGR_SHOWTIP:
                return ShowTipImpl(request, response);
            case WM_TIPMGR_GETTIPSTATUS:
                return GetTipStatusImpl(request, response);
            default:
                return CloseTipImpl(request, response);
        }
    }
    const HWND hidden = m_hidden;
    if (!hidden) return noWindow;
    return static_cast<int32_t>(
        SendRegistered(hidden, message, reinterpret_cast<WPARAM>(request), reinterpret_cast<LPARAM>(response)));
}

int32_t KFloatTipMgr::ShowTip(pellix::IParamBag* request, pellix::IParamBag* response) {
    if (!request || !response) return -1;
    if (m_threadFailed || !m_thread) return -1;
    if (!OnManagerThread()) {
        // A request that arrives while the thread starts is held, not lost; a thread that ended
        // before it was ready answers no.
        const HANDLE waits[] = {m_ready.get(), m_thread.get()};
        if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) return -1;
    }
    return RunOnThread(WM_TIPMGR_SHOWTIP, request, response, -1);
}

int32_t KFloatTipMgr::GetTipStatus(pellix::IParamBag* request, pellix::IParamBag* response) {
    if (!request || !response) return -1;
    return RunOnThread(WM_TIPMGR_GETTIPSTATUS, request, response, -1);
}

int32_t KFloatTipMgr::CloseTip(pellix::IParamBag* request, pellix::IParamBag* response) {
    if (!request || !response) return -1;
    return RunOnThread(WM_TIPMGR_CLOSETIP, request, response, 0);
}

int32_t KFloatTipMgr::ShowTipImpl(pellix::IParamBag* request, pellix::IParamBag*) {
    Environment environment(*this);
    const TipAdmitOutcome outcome = AdmitTip(m_table, request, environment);
    if (!outcome.created) return outcome.code;
    m_work.Set();
    KPellixIpcCall event(nullptr);
    event.SetString(L"tipname", outcome.tipName.c_str());
    event.Fire(L"ShowTip");
    rz::RecordTipCounters(outcome.tipName.c_str(), _time64(nullptr));
    return outcome.code;
}

int32_t KFloatTipMgr::GetTipStatusImpl(pellix::IParamBag* request, pellix::IParamBag* response) {
    if (!request || !response) return -1;
    const std::wstring name = request->GetString(L"tipname", L"");
    int status = kTipClosed;
    {
        auto hold = m_table.Hold();
        const auto found = m_table.EntriesView().find(name);
        if (found != m_table.EntriesView().end() && !found->second.closed) status = found->second.tip->GetState();
    }
    response->SetInt(L"tipstatus", status);
    return 0;
}

int32_t KFloatTipMgr::CloseTipImpl(pellix::IParamBag* request, pellix::IParamBag* response) {
    if (!request || !response) return -1;
    const int reason = request->GetInt(L"reason", 0);
    bool asked = false;
    {
        auto hold = m_table.Hold();
        if (request->Has(L"tipname"))
            asked = m_table.CloseByNameKey(request->GetString(L"tipname", L""), request->GetInt(L"key", 0), reason);
        if (!asked && request->Has(L"priority"))
            asked = m_table.CloseLowerPriority(nullptr, request->GetInt(L"priority", 0), reason);
    }
    if (asked) m_work.Set();
    return 0;
}

void KFloatTipMgr::ReportTipClosed(IKFloatTip* tip, pellix::IParamBag* closeInfo) {
    if (OnManagerThread()) {
        OnTipClose(tip, closeInfo);
        return;
    }
    if (const HWND hidden = m_hidden)
        SendRegistered(hidden, WM_TIPMGR_TIPCLOSED, reinterpret_cast<WPARAM>(tip), reinterpret_cast<LPARAM>(closeInfo));
}

void KFloatTipMgr::OnTipClose(IKFloatTip* tip, pellix::IParamBag* closeInfo) {
    std::optional<TipCloseEvent> closed;
    {
        auto hold = m_table.Hold();
        closed = m_table.OnTipClose(tip);
    }
    if (!closed) return;
    // The next time-out pass removes the entry; it need not wait for the next second.
    m_work.Set();
    KPellixIpcCall event(nullptr);
    event.SetString(L"tipname", closed->tipName.c_str());
    if (closeInfo && event.Input()) closeInfo->CopyTo(event.Input());
    event.SetInt(L"timeoutquit", closed->timeoutQuit);
    for (size_t index = 0; index < closed->keys.size(); ++index)
        event.SetInt(rz::Format(L"%s%d", L"key", static_cast<int>(index)).c_str(), closed->keys[index]);
    event.Fire(kTipCloseEvent);
}

int KFloatTipMgr::Navigate(rz::IBundle* in, rz::IBundle* out, void*) {
    if (!in || !out) return -1;
    const std::wstring_view function = in->GetString(L"#func#", L"");
    if (function == L"SetEnabled")
        SetEnabled(in->GetInt(L"source", 0), in->GetInt(L"bEnable", 0), in->GetInt(L"reason", 0));
    else if (function == L"SetDelayShow")
        SetDelayShow(in->GetInt(L"source", 0), in->GetInt(L"bDelay", 0));
    return 0;
}

void KFloatTipMgr::SetEnabled(int source, int enable, int reason) {
    auto hold = m_table.Hold();
    m_table.SetEnabled(source, enable, reason);
}

void KFloatTipMgr::SetDelayShow(int source, int delay) {
    {
        auto hold = m_table.Hold();
        m_table.SetDelayShow(source, delay);
    }
    if (delay == 0) m_work.Set();
}

bool KFloatTipMgr::CheckShowTip(int ignoredSource) {
    auto hold = m_table.Hold();
    return m_table.CheckShowTip(ignoredSource);
}

void KFloatTipMgr::SetBasePriority(uint32_t priority) {
    auto hold = m_table.Hold();
    m_table.SetBasePriority(priority);
}

size_t KFloatTipMgr::GetTipCount() {
    auto hold = m_table.Hold();
    return m_table.GetTipCount();
}

bool KFloatTipMgr::IsTipShowing(const std::wstring& name) {
    auto hold = m_table.Hold();
    return m_table.IsTipShowing(name);
}

bool KFloatTipMgr::GetCurrentTipName(std::wstring& name) {
    auto hold = m_table.Hold();
    name = m_table.GetCurrentTipName(::GetTickCount());
    return !name.empty();
}

HWND KFloatTipMgr::GetShowingTipWindow() {
    auto hold = m_table.Hold();
    IKFloatTip* tip = m_table.ShowingTip();
    return tip ? tip->GetHwnd() : nullptr;
}

void KFloatTipMgr::NotifyPosChange() {
    std::wstring name;
    if (!GetCurrentTipName(name) || (name != L"push_msg_tip" && name != L"push_msg_rcmd_tip")) return;
    KPellixIpcCall event(nullptr);
    event.SetString(L"tipname", name.c_str());
    event.Fire(L"PosChange");
}

unsigned KFloatTipMgr::ThreadProc(int) {
    std::setlocale(LC_ALL, "chs");
    m_threadId = ::GetCurrentThreadId();

    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &KFloatTipMgr::WndProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kHiddenWindowClass;
    ::RegisterClassExW(&windowClass);
    const HWND hidden = ::CreateWindowExW(0, kHiddenWindowClass, kHiddenWindowClass, WS_POPUP, 0, 0, 0, 0, nullptr,
                                          nullptr, instance, this);
    if (hidden) {
        ::SetWindowLongPtrW(hidden, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::ShowWindow(hidden, SW_HIDE);
    }
    m_hidden = hidden;
    m_ready.Set();
    const rz::KXrEngineApi& engine = rz::KXrEngineApi::Instance();
    if (engine.XrInitThread) engine.XrInitThread();

    const HANDLE waits[] = {m_stop.get(), m_work.get()};
    for (;;) {
        const DWORD woke = ::MsgWaitForMultipleObjects(2, waits, FALSE, kWakeMs, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0 || m_stop.Wait(0)) break;
        m_work.Reset();
        RunPasses();
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (engine.XrFireSharedTimer) engine.XrFireSharedTimer();
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }

    CloseEverything();
    m_hidden = nullptr;
    if (hidden) ::DestroyWindow(hidden);
    if (engine.XrUninitThread) engine.XrUninitThread();
    m_threadId = 0;
    return 0;
}

LRESULT CALLBACK KFloatTipMgr::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* manager = reinterpret_cast<KFloatTipMgr*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const bool ours = message == WM_TIPMGR_SHOWTIP || message == WM_TIPMGR_GETTIPSTATUS ||
                      message == WM_TIPMGR_CLOSETIP || message == WM_TIPMGR_TIPCLOSED;
    if (!manager || !ours) return ::DefWindowProcW(window, message, wParam, lParam);
    if (!wParam || !Sent().Holds(wParam)) return message == WM_TIPMGR_CLOSETIP ? 0 : -1;
    auto* request = reinterpret_cast<pellix::IParamBag*>(wParam);
    auto* response = reinterpret_cast<pellix::IParamBag*>(lParam);
    switch (message) {
        case WM_TIPMGR_SHOWTIP:
            return manager->ShowTipImpl(request, response);
        case WM_TIPMGR_GETTIPSTATUS:
            return manager->GetTipStatusImpl(request, response);
        case WM_TIPMGR_CLOSETIP:
            return manager->CloseTipImpl(request, response);
        default:
            if (lParam) manager->OnTipClose(reinterpret_cast<IKFloatTip*>(wParam), response);
            return 0;
    }
}

void KFloatTipMgr::RunPasses() {
    TimeoutPass();
    ClosePass();
    SchedulePass();
    ClosePass();
}

void KFloatTipMgr::TimeoutPass() {
    bool emptied = false;
    std::vector<IKFloatTip*> removed;
    {
        auto hold = m_table.Hold();
        removed = m_table.TimeoutPass(::GetTickCount(), emptied);
    }
    // Outside the lock: a tip's destructor may wait, and the ball takes the lock when it moves.
    for (IKFloatTip* tip : removed) tip->Destroy();
    if (emptied) rz::NotifyBallHideLock(0, RECT{}, kTipMgrService);
}

void KFloatTipMgr::ClosePass() {
    std::vector<IKFloatTip*> due;
    {
        auto hold = m_table.Hold();
        due = m_table.TakeDueCloses(::GetTickCount());
    }
    for (IKFloatTip* tip : due) tip->Close();
}

void KFloatTipMgr::SchedulePass() {
    std::vector<IKFloatTip*> pending;
    {
        auto hold = m_table.Hold();
        pending = m_table.TakePending(::GetTickCount());
    }
    for (IKFloatTip* tip : pending) {
        const int created = tip->Create(m_owner);
        // A tip that closed itself while it was created needs nothing more.
        if (tip->GetState() == kTipClosed) continue;
        if (created < 0) {
            // Without a window it could not time out and would hold back every weaker tip.
            auto hold = m_table.Hold();
            m_table.ForceClose(tip);
            continue;
        }
        tip->Show(0, 0, 1);
    }
}

void KFloatTipMgr::CloseEverything() {
    std::vector<IKFloatTip*> open;
    {
        auto hold = m_table.Hold();
        for (const auto& [name, entry] : m_table.EntriesView())
            if (!entry.closed) open.push_back(entry.tip);
        for (IKFloatTip* tip : open) {
            TipEntry* entry = m_table.FindEntryByTip(tip);
            entry->closing = true;
            tip->RequestClose(kCloseReasonOther);
        }
    }
    for (IKFloatTip* tip : open) tip->Close();
    std::vector<IKFloatTip*> all;
    {
        auto hold = m_table.Hold();
        all = m_table.TakeAll();
    }
    std::vector<IKFloatTip*> later;
    for (IKFloatTip* tip : all) {
        if (tip->GetTag() != 0)
            tip->Destroy();
        else
            later.push_back(tip);
    }
    for (IKFloatTip* tip : later) tip->Destroy();
}

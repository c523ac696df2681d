// The module's tip manager: the IPC service "KFloatTipMgr" through which every tip is asked for,
// the table of the tips that are queued, shown or closing, and the thread with a hidden window
// that owns every tip window and runs the time-out, close and schedule passes at least once a
// second. The ball reads which tip is shown from its own thread.
#pragma once

#include "common/event.h"
#include "common/handle.h"
#include "common/pop/k_vt_report_queue.h"
#include "common/software_query/query_software_wrap.h"
#include "floattip/tip_table.h"
#include "suite/navigate.h"
#include "suite/pellix.h"

#include <atomic>
#include <functional>
#include <string>

// Messages of the hidden window; other threads send them, so the caller waits for the answer.
inline constexpr UINT WM_TIPMGR_SHOWTIP = 0x500;
inline constexpr UINT WM_TIPMGR_GETTIPSTATUS = 0x501;
inline constexpr UINT WM_TIPMGR_CLOSETIP = 0x502;
inline constexpr UINT WM_TIPMGR_TIPCLOSED = 0x504;

inline constexpr wchar_t kTipMgrService[] = L"KFloatTipMgr";
inline constexpr wchar_t kTipCloseEvent[] = L"OnTipClose_{42002455-824B-40f7-9ABA-4F06579190D8}";

class KFloatTipMgr : public suite::INavigate {
public:
    using TipMaker = std::function<IKFloatTip*(const std::wstring& name)>;

    // The module's manager.
    static KFloatTipMgr& Instance();
    // `maker` turns a tip name into a tip; the module's manager uses the factory.
    explicit KFloatTipMgr(TipMaker maker);
    KFloatTipMgr(const KFloatTipMgr&) = delete;
    KFloatTipMgr& operator=(const KFloatTipMgr&) = delete;
    virtual ~KFloatTipMgr();

    // Starts the thread and publishes the service; true when it was published.
    bool Init();
    // Ends the service and the thread; every tip still up is closed and destroyed.
    bool Uninit();
    // The ball's window, owner of every tip window.
    void SetOwnerWindow(HWND owner) { m_owner = owner; }

    // The service's methods, on any thread.
    int32_t ShowTip(pellix::IParamBag* request, pellix::IParamBag* response);
    int32_t GetTipStatus(pellix::IParamBag* request, pellix::IParamBag* response);
    int32_t CloseTip(pellix::IParamBag* request, pellix::IParamBag* response);

    // "SetEnabled" and "SetDelayShow" under "#func#".
    int Navigate(rz::IBundle* in, rz::IBundle* out, void* callback) override;
    void SetEnabled(int source, int enable, int reason);
    void SetDelayShow(int source, int delay);
    [[nodiscard]] bool CheckShowTip(int ignoredSource);
    // The floor of the admission priority; the ball raises it while it shows its table.
    void SetBasePriority(uint32_t priority);

    // Readers for the ball's thread.
    [[nodiscard]] size_t GetTipCount();
    [[nodiscard]] bool IsTipShowing(const std::wstring& name);
    bool GetCurrentTipName(std::wstring& name);
    [[nodiscard]] HWND GetShowingTipWindow();
    // The ball moved: a pushed tip beside it hears "PosChange".
    void NotifyPosChange();

    // A tip's Close: the close reaches the manager's thread, once.
    void ReportTipClosed(IKFloatTip* tip, pellix::IParamBag* closeInfo);
    [[nodiscard]] bool IsStopping() const { return m_stop.Wait(0); }
    [[nodiscard]] DWORD ThreadId() const { return m_threadId; }
    [[nodiscard]] HWND HiddenWindow() const { return m_hidden; }
    [[nodiscard]] KVtReportQueue& ReportQueue() { return m_reportQueue; }

private:
    class Environment;

    unsigned ThreadProc(int);
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] bool OnManagerThread() const { return ::GetCurrentThreadId() == m_threadId; }
    // Runs `message` on the manager's thread: in place there, else sent to the hidden window.
    int32_t RunOnThread(UINT message, pellix::IParamBag* request, pellix::IParamBag* response, int32_t noWindow);

    int32_t ShowTipImpl(pellix::IParamBag* request, pellix::IParamBag* response);
    int32_t GetTipStatusImpl(pellix::IParamBag* request, pellix::IParamBag* response);
    int32_t CloseTipImpl(pellix::IParamBag* request, pellix::IParamBag* response);
    void OnTipClose(IKFloatTip* tip, pellix::IParamBag* closeInfo);

    void RunPasses();
    void TimeoutPass();
    void ClosePass();
    void SchedulePass();
    void CloseEverything();

    TipMaker m_maker;
    KTipTable m_table;
    std::atomic<HWND> m_owner{nullptr};
    std::atomic<HWND> m_hidden{nullptr};
    std::atomic<DWORD> m_threadId{0};
    rz::KEvent m_stop;
    rz::KEvent m_work;
    rz::KEvent m_ready;
    rz::UniqueHandle m_thread;
    bool m_threadFailed = false;
    bool m_published = false;
    KQuerySoftwareWrap m_softwareQuery;
    bool m_softwareQueryStarted = false;  // the manager's thread starts it
    KVtReportQueue m_reportQueue;
};

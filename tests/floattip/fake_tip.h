// A tip without a window for the manager's tests: it records what it was asked, and what is
// left of it after the manager destroyed it.
#pragma once

#include "floattip/ik_float_tip.h"
#include "floattip/k_float_tip_mgr.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace floattip_test {

struct TipRecord {
    std::atomic<int> creates{0};
    std::atomic<int> shows{0};
    std::atomic<int> closes{0};
    std::atomic<int> destroys{0};
    std::atomic<int> closeRequests{0};
    std::atomic<int> lastReason{-100};
    std::atomic<int> params{0};
    std::atomic<KVtReportQueue*> reportQueue{nullptr};
};

class FakeTip final : public IKFloatTip {
public:
    FakeTip(std::wstring name, int priority, std::shared_ptr<TipRecord> record, KFloatTipMgr* manager = nullptr)
        : m_name(std::move(name)), m_priority(priority), m_record(std::move(record)), m_manager(manager) {}

    // Set by a test before the tip is created.
    int createResult = 0;
    bool closeDue = true;
    // Close sends this window a message, as a tip that tells the ball does.
    HWND sendOnClose = nullptr;
    // Destroy waits for another thread that reads the manager, as a tip's destructor may.
    bool readManagerOnDestroy = false;

    const char* GetNameA() override { return ""; }
    const wchar_t* GetNameW() override { return m_name.c_str(); }
    int Create(HWND) override {
        ++m_record->creates;
        return createResult;
    }
    int SetConfig(pellix::IParamBag* bag) override {
        if (bag) bag->Release();
        return 0;
    }
    int SetParam(pellix::IParamBag* bag) override {
        ++m_record->params;
        if (bag) bag->Release();
        return 0;
    }
    int SetReportQueue(KVtReportQueue* queue) override {
        m_record->reportQueue = queue;
        return 0;
    }
    int Show(int, int, int) override {
        ++m_record->shows;
        m_state = kTipShown;
        return 0;
    }
    int Move(int, int) override { return 0; }
    int GetState() override { return m_state; }
    int Close() override {
        ++m_record->closes;
        if (sendOnClose) ::SendMessageW(sendOnClose, WM_NULL, 0, 0);
        if (m_manager && !m_manager->IsStopping()) m_manager->ReportTipClosed(this, nullptr);
        m_state = kTipClosed;
        return 0;
    }
    int Destroy() override {
        if (readManagerOnDestroy && m_manager) {
            std::thread reader([manager = m_manager] { (void)manager->GetShowingTipWindow(); });
            reader.join();
        }
        ++m_record->destroys;
        delete this;
        return 0;
    }
    int GetPriority() override { return m_priority; }
    int RequestClose(int reason) override {
        ++m_record->closeRequests;
        m_record->lastReason = reason;
        return 1;
    }
    int GetTag() override { return 1; }
    bool IsCloseDue() override { return closeDue; }
    HWND GetHwnd() override { return nullptr; }

private:
    std::wstring m_name;
    int m_priority;
    std::shared_ptr<TipRecord> m_record;
    KFloatTipMgr* m_manager;
    int m_state = kTipCreated;
};

}  // namespace floattip_test

// The part of every tip that needs no window: its state, its two parameter bags, the close
// information its close event carries, the report queue, the priority, the tag, and telling the
// manager once that it has closed.
#pragma once

#include "floattip/ik_float_tip.h"

class KFloatTipBase : public IKFloatTip {
public:
    explicit KFloatTipBase(int defaultPriority);
    KFloatTipBase(const KFloatTipBase&) = delete;
    KFloatTipBase& operator=(const KFloatTipBase&) = delete;
    virtual ~KFloatTipBase();

    int SetConfig(pellix::IParamBag* config) override;
    int SetParam(pellix::IParamBag* param) override;
    int SetReportQueue(KVtReportQueue* queue) override;
    int GetState() override { return m_state; }
    // Tells the manager, unless it is stopping, and sets state 3.
    int Close() override;
    // Window classes have a Destroy of their own; the tip's goes to DestroyTip.
    int Destroy() final;
    int GetPriority() override;
    int GetTag() override { return m_tag; }

protected:
    // Destroys the window and deletes the object.
    virtual void DestroyTip() = 0;

    [[nodiscard]] pellix::IParamBag* Param() const { return m_param; }
    [[nodiscard]] pellix::IParamBag* Config() const { return m_config; }
    [[nodiscard]] pellix::IParamBag* CloseInfo() const { return m_closeInfo; }
    [[nodiscard]] KVtReportQueue* ReportQueue() const { return m_reportQueue; }
    void SetCloseInfo(pellix::IParamBag* bag);

    int m_state = kTipCreated;
    int m_defaultPriority;
    int m_tag = 0;

private:
    pellix::IParamBag* m_param = nullptr;
    pellix::IParamBag* m_config = nullptr;
    pellix::IParamBag* m_closeInfo = nullptr;
    KVtReportQueue* m_reportQueue = nullptr;
};

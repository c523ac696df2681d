#include "floattip/k_float_tip_base.h"

#include "floattip/k_float_tip_mgr.h"

namespace {

void Replace(pellix::IParamBag*& held, pellix::IParamBag* bag) {
    if (held == bag) return;
    if (held) held->Release();
    held = bag;
}

}  // namespace

KFloatTipBase::KFloatTipBase(int defaultPriority) : m_defaultPriority(defaultPriority) {}

KFloatTipBase::~KFloatTipBase() {
    Replace(m_param, nullptr);
    Replace(m_config, nullptr);
    Replace(m_closeInfo, nullptr);
}

int KFloatTipBase::SetConfig(pellix::IParamBag* config) {
    Replace(m_config, config);
    return 0;
}

int KFloatTipBase::SetParam(pellix::IParamBag* param) {
    Replace(m_param, param);
    return 0;
}

int KFloatTipBase::SetReportQueue(KVtReportQueue* queue) {
    m_reportQueue = queue;
    return 0;
}

void KFloatTipBase::SetCloseInfo(pellix::IParamBag* bag) { Replace(m_closeInfo, bag); }

int KFloatTipBase::Close() {
    KFloatTipMgr& manager = KFloatTipMgr::Instance();
    if (!manager.IsStopping() && m_closeInfo) manager.ReportTipClosed(this, m_closeInfo);
    m_state = kTipClosed;
    return 0;
}

int KFloatTipBase::Destroy() {
    DestroyTip();
    return 0;
}

int KFloatTipBase::GetPriority() {
    if (!m_config) return -1;
    return m_config->GetInt(L"priority", m_defaultPriority);
}

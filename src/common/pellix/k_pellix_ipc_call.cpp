#include "common/pellix/k_pellix_ipc_call.h"

KPellixIpcCall::KPellixIpcCall(const wchar_t* object) {
    m_call = static_cast<pellix::ICall*>(m_library.Query(pellix::kCallId));
    if (m_call) m_call->Bind(object);
}

KPellixIpcCall::~KPellixIpcCall() {
    if (m_call) {
        m_call->Close();
        m_call->Release();
    }
}

bool KPellixIpcCall::SetString(const wchar_t* name, const wchar_t* value) {
    return m_input.Bag() && m_input.Bag()->SetString(name, value) == 1;
}

bool KPellixIpcCall::SetInt(const wchar_t* name, int32_t value) {
    return m_input.Bag() && m_input.Bag()->SetInt(name, value) == 1;
}

int KPellixIpcCall::Call(const wchar_t* method) {
    if (!m_call || !m_input.Bag() || !m_output.Bag()) return pellix::kNotBound;
    m_output.Bag()->Clear();
    const int result = m_call->Call(method, m_input.Bag(), m_output.Bag());
    m_input.Bag()->Clear();
    return result;
}

int KPellixIpcCall::Fire(const wchar_t* event, int32_t flag) {
    if (!m_call || !m_input.Bag()) return pellix::kNotBound;
    if (m_output.Bag()) m_output.Bag()->Clear();
    const int result = m_call->Fire(event, m_input.Bag(), nullptr, flag);
    m_input.Bag()->Clear();
    return result;
}

int KPellixIpcCall::WaitDelivered(uint32_t milliseconds) {
    return m_call ? m_call->WaitDelivered(milliseconds) : pellix::kNotBound;
}

const wchar_t* KPellixIpcCall::GetString(const wchar_t* name, const wchar_t* fallback) const {
    return m_output.Bag() ? m_output.Bag()->GetString(name, fallback) : fallback;
}

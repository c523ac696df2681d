#include "glidepad/k_asyn_navigate_params_mgr.h"

KAsynNavigateParamsMgrBase::~KAsynNavigateParamsMgrBase() {
    for (auto& request : m_requests)
        if (request.callback) request.callback->Release();
}

void KAsynNavigateParamsMgrBase::Push(rz::IBundle* in, rz::IBundle* out, suite::INavigateCallback* callback) {
    Request request{std::make_unique<rz::KBundle>(), std::make_unique<rz::KBundle>(), callback};
    if (in) in->CopyTo(request.in.get());
    if (out) out->CopyTo(request.out.get());
    m_requests.push_back(std::move(request));
}

void KAsynNavigateParamsMgrBase::Drain() {
    // A replayed request may queue another; those wait for the next pass of this loop.
    while (!m_requests.empty()) {
        std::vector<Request> pass;
        pass.swap(m_requests);
        for (auto& request : pass) {
            const int result = Replay(request.in.get(), request.out.get());
            if (request.callback) {
                request.callback->Complete(result, request.out.get());
                request.callback->Release();
            }
        }
    }
}

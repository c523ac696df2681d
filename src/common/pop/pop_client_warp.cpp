#include "common/pop/pop_client_warp.h"

#include "common/handle.h"
#include "common/pellix/k_pellix_ipc_call.h"

namespace {

enum PopFunType : int {
    kFunAsk = 1,
    kFunRefused = 2,
    kFunQuery = 4,
    kFunShown = 5,
    kFunClosed = 6,
};

bool MutexExists(const wchar_t* name) {
    rz::UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, name));
    return ::GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

bool IsPopCentreRunning() {
    return MutexExists(L"KPopCenterImpl_Exist") || MutexExists(L"Global\\KPopCenterImpl_Exist");
}

KPopClientWarp::Answer KPopClientWarp::Call(int funType, int popId, const wchar_t* popData, const int* closeReason) {
    KPellixIpcCall call(L"IPopCenterIpcServer");
    call.SetInt(L"funtype", funType);
    call.SetInt(L"popid", popId);
    if (popData) call.SetString(L"popdata", popData);
    if (closeReason) call.SetInt(L"reason", *closeReason);
    if (call.Call(L"OnIpcServer") != 0) return {0, {}};
    const wchar_t* reason = call.GetString(L"reason", L"");
    return {call.GetInt(L"result", 0), reason ? reason : L""};
}

bool KPopClientWarp::AskPopCentre(int popId) {
    Answer answer = Call(kFunAsk, popId, L"", nullptr);
    m_reason = std::move(answer.reason);
    return answer.result == 1;
}

void KPopClientWarp::NotifyRefused(int popId) { Call(kFunRefused, popId, nullptr, nullptr); }

int KPopClientWarp::QueryPop(int popId) {
    Answer answer = Call(kFunQuery, popId, nullptr, nullptr);
    m_reason = std::move(answer.reason);
    return answer.result;
}

int KPopClientWarp::NotifyShown(int popId) { return Call(kFunShown, popId, nullptr, nullptr).result; }

int KPopClientWarp::NotifyClosed(int popId, int reason) { return Call(kFunClosed, popId, nullptr, &reason).result; }

void KPopClientWarp::NotifyEnded(int popId, int reason) {
    NotifyClosed(popId, reason);
    NotifyRefused(popId);
}

bool KPopClientWarp::ShouldPop(int popId) {
    if (!m_enabled || !IsPopCentreRunning() || !AskPopCentre(popId)) return true;
    // Only a verdict of 1 lets the pop show; 3 and every other answer refuse it.
    if (QueryPop(popId) == 1) return true;
    NotifyRefused(popId);
    return false;
}

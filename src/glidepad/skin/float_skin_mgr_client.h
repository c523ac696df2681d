// A window's way to the skin manager: it builds the manager's named requests and reads its
// replies, the same requests the host sends. One request and one reply bundle are reused for
// every call, so a client serves one thread at a time (its window's).
#pragma once

#include "common/bundle.h"
#include "glidepad/skin/float_skin.h"
#include "glidepad/skin/float_skin_info.h"
#include "suite/navigate.h"

#include <string>

class KFloatSkinMgrClient {
public:
    // `target` may be null; every call then fails.
    explicit KFloatSkinMgrClient(suite::INavigate* target) : m_target(target) {}
    KFloatSkinMgrClient(const KFloatSkinMgrClient&) = delete;
    KFloatSkinMgrClient& operator=(const KFloatSkinMgrClient&) = delete;

    // Starts a request for `operation` with both bundles emptied.
    void BeginCall(const wchar_t* operation);
    // The manager's answer to the request built so far; -1 without a manager.
    int Call();
    // The request being built and the reply of the last call, for callers that put or read keys
    // of their own ("GetSkinList" and its "list").
    [[nodiscard]] rz::KBundle& Request() { return m_request; }
    [[nodiscard]] rz::KBundle& Reply() { return m_reply; }

    // Fills `record` from a skin's bundle (a reply, or an item of a list); false for null.
    static bool ReadSkinInfo(FloatSkinInfo& record, rz::IBundle* bundle);

    void AddObserver(IFloatSkin* observer);
    void RemoveObserver(IFloatSkin* observer);
    // Has the current package's stream `streamPath` written into `sink`, synchronously; 1 when the
    // sink received bytes, 0 otherwise.
    int GetSkinData(const wchar_t* streamPath, ISkinDataSink* sink);
    void GetCurrentSkin(FloatSkinInfo& record);
    // The current package's configuration value; "" when missing.
    [[nodiscard]] std::wstring GetSkinConfig(const wchar_t* section, const wchar_t* key);
    void SetCurrentSkin(const wchar_t* name);

private:
    suite::INavigate* m_target;
    // Declared in this order so that the reply goes first.
    rz::KBundle m_request;
    rz::KBundle m_reply;
};

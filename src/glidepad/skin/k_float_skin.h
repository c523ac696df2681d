// Brings the skin manager's notices to a window class T's thread: the manager's threads store the
// new skin name and post one of two messages, and the window applies the change when it handles
// the message. A window that overrides neither Apply operation ignores skin changes.
//
// The owner registers with SkinClient().AddObserver(this) once its window exists; the observer
// leaves the manager's list when it is destroyed.
#pragma once

#include "common/text.h"
#include "common/win.h"
#include "glidepad/skin/float_skin.h"
#include "glidepad/skin/float_skin_mgr.h"
#include "glidepad/skin/float_skin_mgr_client.h"
#include "scripthost/kxr_win.h"
#include "scripthost/xr_engine_api.h"

#include <mutex>
#include <string>

template <typename T>
class KFloatSkin : public IFloatSkin {
public:
    explicit KFloatSkin(suite::INavigate* manager = &KFloatSkinMgr::Instance())
        : m_client(manager),
          m_changedMessage(Register(L"{4EFEF879-13A0-4928-AADA-4481715190BA}")),
          m_listChangedMessage(Register(L"{D9C9AEDA-375C-4469-9066-7A44FD402BB5}")) {}
    KFloatSkin(const KFloatSkin&) = delete;
    KFloatSkin& operator=(const KFloatSkin&) = delete;
    // The manager holds its lock while it notifies, so no notice runs once this returns.
    ~KFloatSkin() { m_client.RemoveObserver(this); }

    [[nodiscard]] KFloatSkinMgrClient& SkinClient() { return m_client; }

    // Writes the current skin's stream `streamPath` to the engine's `sink`; false when the skin
    // has no such stream.
    bool ServeSkinData(const wchar_t* streamPath, IXrResSink* sink) {
        SkinStreamToPage adapter(sink);
        return m_client.GetSkinData(streamPath, &adapter) != 0;
    }

    // "CppGetSkinConfig" on T's page: a value of the current skin's configuration by section and
    // key, "" on a page that is not T's.
    static void RegisterSkinConfigNative(HSQUIRRELVM vm) {
        rz::xr::RegisterNatives(vm, {{L"CppGetSkinConfig", &ReadSkinConfig}});
    }

    // On the manager's threads: only store and post.
    void OnSkinChanged(const wchar_t* name, int) override {
        {
            std::lock_guard lock(m_nameLock);
            m_skinName = name ? name : L"";
        }
        ::PostMessageW(static_cast<T*>(this)->GetHwnd(), m_changedMessage, 0, 0);
    }
    void OnSkinListChanged() override { ::PostMessageW(static_cast<T*>(this)->GetHwnd(), m_listChangedMessage, 0, 0); }
    void Reserved2() override {}
    void OnDownloadBegin(const wchar_t*) override {}
    void OnDownloadProgress(const wchar_t*, int) override {}
    void OnDownloadSuccess(const wchar_t*) override {}
    void OnDownloadFail(const wchar_t*) override {}
    void OnDownloadStop(const wchar_t*) override {}
    // On the window's thread; the window overrides what it cares for.
    void ApplySkinChange(const wchar_t*, int) override {}
    void ApplySkinListChange() override {}

    // In the window's message handler: TRUE for our two messages, which carry nothing but their
    // number, so that a stray one only applies the name stored last.
    BOOL DispatchSkinChanged(UINT message, LRESULT& result) {
        if (message == 0) return FALSE;
        if (message == m_changedMessage) {
            std::wstring name;
            {
                std::lock_guard lock(m_nameLock);
                name = m_skinName;
            }
            ApplySkinChange(name.c_str(), 1);
        } else if (message == m_listChangedMessage) {
            ApplySkinListChange();
        } else {
            return FALSE;
        }
        result = 0;
        return TRUE;
    }

private:
    class SkinStreamToPage final : public ISkinDataSink {
    public:
        explicit SkinStreamToPage(IXrResSink* sink) : m_sink(sink) {}
        void Write(const void* data, unsigned long size) override {
            if (m_sink) m_sink->Write(data, size);
        }

    private:
        IXrResSink* m_sink;
    };

    static SQInteger ReadSkinConfig(HSQUIRRELVM vm) {
        T* window = dynamic_cast<T*>(rz::XrWinOf(vm));
        const std::wstring value = window ? window->SkinClient().GetSkinConfig(rz::xr::ArgString(vm, 2).c_str(),
                                                                               rz::xr::ArgString(vm, 3).c_str())
                                          : std::wstring();
        rz::xr::PushString(vm, value.c_str());
        return 1;
    }

    static UINT Register(const wchar_t* guid) {
        return ::RegisterWindowMessageW(rz::Format(L"%s_%d", guid, int(::GetTickCount())).c_str());
    }

    KFloatSkinMgrClient m_client;
    std::wstring m_skinName;
    UINT m_changedMessage;
    UINT m_listChangedMessage;
    std::mutex m_nameLock;
};

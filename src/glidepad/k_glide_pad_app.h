// The plug-in object: the one object of the process through which the tray host drives the
// module (ITrayPlugin) and reaches its process-wide managers (INavigate). It owns the manager.
#pragma once

#include "glidepad/k_glide_pad_mgr.h"
#include "suite/navigate.h"
#include "suite/tray_plugin.h"

class KGlidePadApp final : public suite::ITrayPlugin, public suite::INavigate {
public:
    KGlidePadApp() = default;
    KGlidePadApp(const KGlidePadApp&) = delete;
    KGlidePadApp& operator=(const KGlidePadApp&) = delete;

    int Start(int unused) override;
    int Stop() override;
    int Reserved(int) override { return 0; }
    int Execute(const wchar_t* command) override;
    int Release() override;
    void* DeleteThis(unsigned flags) override;

    // "#func#" of `in` names the manager whose pointer `out` receives as "obj", or "KExactTime"
    // for the module's clock as "time". -1 when `in` or `out` is null; otherwise 0.
    int Navigate(rz::IBundle* in, rz::IBundle* out, void* callback) override;

    [[nodiscard]] KGlidePadMgr& Manager() { return m_manager; }

private:
    // Only through DeleteThis.
    ~KGlidePadApp() = default;

    KGlidePadMgr m_manager;
};

// The interface of `app` that the host asked for by `interfaceId`; null for any other id.
[[nodiscard]] void* PluginInterfaceOf(KGlidePadApp* app, const GUID& interfaceId);

// The process's plug-in object: made on the first call, never a second time, and null once the
// host has released it.
[[nodiscard]] KGlidePadApp* GetGlidePadApp();

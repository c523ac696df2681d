#include "glidepad/k_glide_pad_app.h"

#include "common/monotonic_clock.h"
#include "common/wnd_combo_mgr.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/skin/float_skin_mgr.h"

#include <cstring>
#include <mutex>
#include <string_view>

namespace {

enum class AppState { None, Alive, Released };

std::mutex g_appLock;
KGlidePadApp* g_app = nullptr;
AppState g_appState = AppState::None;

}  // namespace

KGlidePadApp* GetGlidePadApp() {
    std::lock_guard lock(g_appLock);
    if (g_appState == AppState::None) {
        g_app = new KGlidePadApp;
        g_appState = AppState::Alive;
    }
    return g_app;
}

void* PluginInterfaceOf(KGlidePadApp* app, const GUID& interfaceId) {
    if (!app) return nullptr;
    if (std::memcmp(&interfaceId, &suite::ITrayPlugin::kId, sizeof(GUID)) == 0)
        return static_cast<suite::ITrayPlugin*>(app);
    if (std::memcmp(&interfaceId, &suite::INavigate::kId, sizeof(GUID)) == 0)
        return static_cast<suite::INavigate*>(app);
    return nullptr;
}

int KGlidePadApp::Start(int) {
    m_manager.Start();
    return 0;
}

int KGlidePadApp::Stop() {
    m_manager.Stop();
    return 0;
}

int KGlidePadApp::Execute(const wchar_t* command) { return m_manager.PostCommandString(command); }

int KGlidePadApp::Release() {
    DeleteThis(1);
    return 0;
}

void* KGlidePadApp::DeleteThis(unsigned flags) {
    {
        std::lock_guard lock(g_appLock);
        if (g_app == this) {
            g_app = nullptr;
            g_appState = AppState::Released;
        }
    }
    if (flags & 1) {
        delete this;
        return nullptr;
    }
    this->~KGlidePadApp();
    return this;
}

int KGlidePadApp::Navigate(rz::IBundle* in, rz::IBundle* out, void*) {
    if (!in || !out) return -1;
    const std::wstring_view name = in->GetString(L"#func#", L"");
    if (name == L"KWndComboMgr") {
        out->PutPtr(L"obj", static_cast<IWndComboMgr*>(&KWndComboMgr::Instance()));
    } else if (name == L"KFloatSkinMgr") {
        out->PutPtr(L"obj", &KFloatSkinMgr::Instance());
    } else if (name == L"KFloatTipMgr") {
        out->PutPtr(L"obj", static_cast<suite::INavigate*>(&KFloatTipMgr::Instance()));
    } else if (name == L"KExactTime") {
        out->PutInt(L"time", static_cast<int32_t>(rz::GetMonotonicNow().GetTime()));
    }
    return 0;
}

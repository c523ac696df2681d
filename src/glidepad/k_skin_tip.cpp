#include "glidepad/k_skin_tip.h"

#include "scripthost/xr_engine_api.h"

namespace {

constexpr wchar_t kShrinkReason[] = L"skintipwnd";

SQInteger CppClick(HSQUIRRELVM vm) {
    if (auto* tip = dynamic_cast<KSkinTip*>(rz::XrWinOf(vm))) tip->OnClick(rz::xr::ArgString(vm, 2));
    return 0;
}

}  // namespace

KSkinTip::~KSkinTip() {
    KillAllTimers();
    LeaveCombo();
}

void KSkinTip::EndTip() {
    ShowWindow(FALSE);
    if (m_ball) m_ball->EnableShrink(1, kShrinkReason, 1);
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_QUIT, kEndedExitCode, 0);
}

void KSkinTip::OnClick(const std::wstring& what) {
    if (what == L"close") {
        EndTip();
    } else if (what == L"look") {
        if (m_ball) m_ball->ShowSkinCenter();
        EndTip();
    }
}

void KSkinTip::OnPageReady() { JoinCombo(0, 0, 0, 0); }

void KSkinTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KXrWin::RegisterScriptFunctions(vm);
    rz::xr::RegisterNatives(vm, {{L"CppClick", &CppClick}});
}

BOOL KSkinTip::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId) {
    if (message == WM_WINDOWPOSCHANGING) OnComboWindowPosChanging(lParam);
    if (KMessageSubversion::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    return KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

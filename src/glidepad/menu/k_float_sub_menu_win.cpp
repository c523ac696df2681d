#include "glidepad/menu/k_float_sub_menu_win.h"

#include "common/ball_commands.h"
#include "common/glidepad_settings.h"
#include "common/os_version.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/settings_store.h"
#include "common/tip_settings.h"
#include "glidepad/ball_click_reports.h"
#include "glidepad/ball_record.h"
#include "glidepad/menu/menu_placement.h"
#include "glidepad/menu/menu_rows.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

namespace {

constexpr int kFirstOpacityMode = 1;
constexpr int kLastOpacityMode = 5;
// Vista and later.
constexpr DWORD kXpLaterMajor = 6;

// The right-click record's code of a row; 0 for a row without one.
int ReportCodeOf(int item) {
    switch (item) {
        case KFloatSubMenuWin::kCloseUntilRestart:
            return 20;
        case KFloatSubMenuWin::kCloseWithConfirm:
            return 19;
        case KFloatSubMenuWin::kShowNet:
            return 30;
        case KFloatSubMenuWin::kShowWeather:
            return 31;
        case KFloatSubMenuWin::kShowSingle:
            return 32;
        default:
            if (item >= KFloatSubMenuWin::kFirstOpacity && item <= KFloatSubMenuWin::kLastOpacity) return item + 23;
            return 0;
    }
}

RECT WorkArea() {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

SQInteger OnMenuItemNative(HSQUIRRELVM vm) {
    if (auto* self = dynamic_cast<KFloatSubMenuWin*>(rz::XrWinOf(vm))) self->OnMenuItem(int(rz::xr::ArgInt(vm, 2)));
    return 0;
}

SQInteger IsXpLaterNative(HSQUIRRELVM vm) {
    const auto facts = rz::QueryOsVersion();
    rz::xr::PushBool(vm, facts && facts->major >= kXpLaterMajor);
    return 1;
}

}  // namespace

void KFloatSubMenuWin::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KXrWin::RegisterScriptFunctions(vm);
    const rz::KXrEngineApi& api = rz::KXrEngineApi::Instance();
    if (!api.SbuRegisterGlobalFunc) return;
    api.SbuRegisterGlobalFunc(vm, &OnMenuItemNative, L"cpp_OnMenuItem");
    api.SbuRegisterGlobalFunc(vm, &IsXpLaterNative, L"CppIsXpLater");
}

void KFloatSubMenuWin::InitPage(int type) {
    if (type == menu::kOpacityMenu && m_ball) {
        int mode = kFirstOpacityMode;
        if (!rz::RegReadInt(rz::ball_setting::kOpacityMode, mode) || mode < kFirstOpacityMode ||
            mode > kLastOpacityMode)
            mode = kFirstOpacityMode;
        rz::CallScriptInt(m_hVM, L"InitChangeOpacityMenu", mode);
    } else if (type == menu::kCloseMenu) {
        const int state = rz::GetCloseTemporarily() ? kCloseUntilRestart : rz::IsBallShowSetting() ? kShowNet : 2;
        rz::CallScriptInt(m_hVM, L"InitSetTailMenu", state);
    }
}

void KFloatSubMenuWin::ShowBesideMenu(HWND menuWindow, int offset) {
    if (!menuWindow || !::IsWindowVisible(menuWindow)) return;
    RECT menuRect{};
    ::GetWindowRect(menuWindow, &menuRect);
    const RECT r = menu::SubMenuRect(m_type, menuRect, offset, WorkArea());
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    InitPage(m_type);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void KFloatSubMenuWin::OnMenuItem(int item) {
    switch (item) {
        case kCloseUntilRestart:
            CloseTemporarily();
            break;
        case kCloseWithConfirm:
            AskCloseConfirm();
            break;
        case kShowNet:
        case kShowWeather:
        case kShowSingle:
            rz::SetBallShowOption(item);
            rz::BallRecord()
                .Int(L"typeis", 1)
                .Int(L"poptype", item + 5)
                .Int(L"ver", 6)
                .Int(L"from_", 2)
                .WriteText(L"velm_weather_open");
            break;
        default:
            if (item >= kFirstOpacity && item <= kLastOpacity) {
                if (m_hOwner) ::PostMessageW(m_hOwner, kMsgOpacityChosen, WPARAM(item - kFirstOpacity), 0);
                if (m_ball) m_ball->SetOpacityMode(item - 9);
            }
            break;
    }
    if (const int code = ReportCodeOf(item)) ReportRightClick(code);
    if (m_hOwner) ::PostMessageW(m_hOwner, kMsgCloseOwner, 0, 0);
}

void KFloatSubMenuWin::CloseTemporarily() {
    rz::WriteBallShowSetting(0);
    rz::WriteOperationInt(rz::ball_setting::kCloseTemporarily, 1);
    if (m_ball) menu::ReportBallClose(rz::kCloseFromSubMenu, m_ball);
}

void KFloatSubMenuWin::AskCloseConfirm() {
    POINT at{0, 0};
    if (m_ball) at = menu::CloseConfirmPoint(m_ball->GetContentRect(), WorkArea());
    KPellixIpcCall call(L"KSmallGlidePad");
    call.SetInt(L"MenuX", at.x);
    call.SetInt(L"MenuY", at.y);
    call.SetString(L"FromType", L"KFloatSubMenuWin");
    call.SetInt(L"FromInt", 3);
    call.Call(L"ShowConfirmDlg");
}

void KFloatSubMenuWin::ReportRightClick(int code) { menu::ReportRightClick(1, code); }

BOOL KFloatSubMenuWin::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId) {
    if (message == WM_NCACTIVATE) {
        if (!wParam) {
            if (m_hOwner && ::GetActiveWindow() == m_hOwner) {
                if (::IsWindowVisible(window)) ::ShowWindow(window, SW_HIDE);
            } else if (m_hOwner) {
                // Activation went elsewhere: the menu closes too.
                ::SendMessageW(m_hOwner, WM_NCACTIVATE, FALSE, 0);
            }
        }
        result = 1;
        return TRUE;
    }
    // The system may still name this window the active one while it loses the activation; the
    // window that takes it over comes with WM_ACTIVATE.
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && m_hOwner &&
        reinterpret_cast<HWND>(lParam) == m_hOwner && ::IsWindowVisible(window))
        ::ShowWindow(window, SW_HIDE);
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        result = 0;
        return TRUE;
    }
    return KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

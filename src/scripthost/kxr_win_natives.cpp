// The natives that every page script may call, and the page's tooltip.
#include "scripthost/kxr_win.h"

#include "common/common_controls.h"
#include "scripthost/xr_engine_api.h"

namespace rz {
namespace {

using namespace xr;

SQInteger NativeMoveWindow(HSQUIRRELVM v) {
    if (KXrWin* w = XrWinOf(v)) {
        const RECT r{LONG(ArgInt(v, 2)), LONG(ArgInt(v, 3)), LONG(ArgInt(v, 4)), LONG(ArgInt(v, 5))};
        w->MoveWindow(r, FALSE);
    }
    return 0;
}

SQInteger NativeGetWindowRect(HSQUIRRELVM v) {
    KXrWin* w = XrWinOf(v);
    if (!w) return 0;
    const RECT r = w->GetWindowRect();
    NewTable(v);
    SetScriptTableInt(v, L"left", r.left);
    SetScriptTableInt(v, L"top", r.top);
    SetScriptTableInt(v, L"right", r.right);
    SetScriptTableInt(v, L"bottom", r.bottom);
    return 1;
}

SQInteger NativeIsWindowVisible(HSQUIRRELVM v) {
    KXrWin* w = XrWinOf(v);
    if (!w) return 0;
    PushInteger(v, w->IsWindowVisible());
    return 1;
}

SQInteger NativeShowWindow(HSQUIRRELVM v) {
    if (KXrWin* w = XrWinOf(v)) w->ShowWindow(ArgBool(v, 2, false));
    return 0;
}

SQInteger NativeSetWindowText(HSQUIRRELVM v) {
    KXrWin* w = XrWinOf(v);
    if (!w) return 0;
    PushInteger(v, w->SetWindowText(ArgString(v, 2)));
    return 1;
}

SQInteger NativeGetWindowText(HSQUIRRELVM v) {
    KXrWin* w = XrWinOf(v);
    if (!w) return 0;
    const std::wstring text = w->GetWindowText();
    PushString(v, text.c_str(), SQInteger(text.size()));
    return 1;
}

template <BOOL (KXrWin::*Query)()>
SQInteger NativeBool(HSQUIRRELVM v) {
    KXrWin* w = XrWinOf(v);
    if (!w) return 0;
    PushBool(v, (w->*Query)() != FALSE);
    return 1;
}

template <auto Action>
SQInteger NativeAction(HSQUIRRELVM v) {
    if (KXrWin* w = XrWinOf(v)) (w->*Action)();
    return 0;
}

SQInteger NativeEnableWindow(HSQUIRRELVM v) {
    if (KXrWin* w = XrWinOf(v)) w->EnableWindow(ArgBool(v, 2, true));
    return 0;
}

SQInteger NativeSetCursor(HSQUIRRELVM v) {
    if (KXrWin* w = XrWinOf(v)) w->SetCursor(ArgString(v, 2), ArgString(v, 3));
    return 0;
}

template <LRESULT (KXrWin::*Send)(UINT, WPARAM, LPARAM)>
SQInteger NativeMessage(HSQUIRRELVM v) {
    KXrWin* w = XrWinOf(v);
    if (!w) return 0;
    const LRESULT r = (w->*Send)(UINT(ArgInt(v, 2)), WPARAM(ArgInt(v, 3)), LPARAM(ArgInt(v, 4)));
    PushInteger(v, SQInteger(r));
    return 1;
}

SQInteger NativeShowTip(HSQUIRRELVM v) {
    if (KXrWin* w = XrWinOf(v))
        w->ShowToolTip(ArgBool(v, 2, false), ArgString(v, 3), int(ArgInt(v, 4)), int(ArgInt(v, 5)));
    return 0;
}

SQInteger NativeReportTelvo(HSQUIRRELVM v) {
    if (KXrWin* w = XrWinOf(v)) w->ReportTelvo(ArgString(v, 2), ArgString(v, 3));
    return 0;
}

}  // namespace

void KXrWin::RegisterScriptFunctions(HSQUIRRELVM vm) {
    m_hVM = vm;
    static constexpr xr::Native kNatives[] = {
        {L"MoveWindow", NativeMoveWindow},
        {L"GetWindowRect", NativeGetWindowRect},
        {L"IsWindowVisible", NativeIsWindowVisible},
        {L"ShowWindow", NativeShowWindow},
        {L"SetWindowText", NativeSetWindowText},
        {L"GetWindowText", NativeGetWindowText},
        {L"IsZoomed", NativeBool<&KXrWin::IsZoomed>},
        {L"IsIconic", NativeBool<&KXrWin::IsIconic>},
        {L"BringWindowToTop", NativeAction<&KXrWin::BringWindowToTop>},
        {L"Invalidate", NativeAction<&KXrWin::Invalidate>},
        {L"IsWindowEnabled", NativeBool<&KXrWin::IsWindowEnabled>},
        {L"EnableWindow", NativeEnableWindow},
        {L"SetActiveWindow", NativeAction<&KXrWin::SetActiveWindow>},
        {L"SetFocus", NativeAction<&KXrWin::SetFocus>},
        {L"SetCursor", NativeSetCursor},
        {L"SendMessage", NativeMessage<&KXrWin::SendMessage>},
        {L"PostMessage", NativeMessage<&KXrWin::PostMessage>},
        {L"CppShowTip", NativeShowTip},
    };
    xr::RegisterNatives(vm, kNatives);
    xr::RegisterNatives(vm, {{L"CppReportTelvo", NativeReportTelvo}});
}

HWND KXrWin::CreateToolTip(HWND page, TOOLINFOW* tool) {
    if (!page || !tool || !InitCommonControlClasses()) return nullptr;
    HWND tip =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, page, nullptr, nullptr, nullptr);
    if (!tip) return nullptr;
    ::SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    *tool = TOOLINFOW{};
    // The record's size is that of the version-2 layout in both targets.
    tool->cbSize = TTTOOLINFOW_V2_SIZE;
    tool->uFlags = TTF_SUBCLASS;
    tool->hwnd = page;
    tool->uId = 0;
    tool->lpszText = const_cast<wchar_t*>(L"");
    ::GetClientRect(page, &tool->rect);
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(tool));
    ::SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(tool));
    return tip;
}

LRESULT KXrWin::ShowToolTip(BOOL show, const std::wstring& text, int x, int y) {
    // Made when a script first shows a tip: most pages never do, and the ball's first frame
    // does not wait for the common controls.
    if (!m_hToolTip && show) m_hToolTip = CreateToolTip(m_hWnd, m_pToolInfo.get());
    if (!m_hToolTip) return 0;
    if (!show) {
        m_pToolInfo->lpszText = const_cast<wchar_t*>(L"");
        return ::SendMessageW(m_hToolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(m_pToolInfo.get()));
    }
    m_strToolTip = text;
    m_pToolInfo->lpszText = m_strToolTip.data();
    ::SendMessageW(m_hToolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(m_pToolInfo.get()));
    const POINT at = ToolTipPosition(x, y);
    return ::SendMessageW(m_hToolTip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
}

}  // namespace rz

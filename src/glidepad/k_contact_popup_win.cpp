#include "glidepad/k_contact_popup_win.h"

#include "scripthost/xr_engine_api.h"

namespace {

template <int kContact>
SQInteger ChooseNative(HSQUIRRELVM vm) {
    if (auto* self = dynamic_cast<KContactPopupWin*>(rz::XrWinOf(vm))) self->Choose(kContact);
    return 0;
}

}  // namespace

bool KContactPopupWin::Open(HWND parent, POINT at) {
    const RECT rect{at.x, at.y, at.x + kWidth, at.y + kHeight};
    if (Create(parent, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, rect, 0, 0) != 0) return false;
    return LoadPage(L"res:///feedback_popup.svg") == 0;
}

void KContactPopupWin::Choose(int contact) {
    ShowWindow(FALSE);
    if (m_listener) m_listener->OnContactChanged(contact == kEmail ? L"Email" : L"QQ");
    m_contact = contact == kEmail ? kEmail : kQQ;
}

void KContactPopupWin::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KXrWin::RegisterScriptFunctions(vm);
    rz::xr::RegisterNatives(vm, {{L"OnSelQQ", &ChooseNative<kQQ>}, {L"OnSelEmail", &ChooseNative<kEmail>}});
}

BOOL KContactPopupWin::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId) {
    if (message == WM_KILLFOCUS) {
        ShowWindow(FALSE);
        result = 0;
        return TRUE;
    }
    return KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

// Mouse input of the view host: hit-testing the three dialogs, hover and press states, clicks,
// window drags from the header, and the cursor.
#include "lmui/lm_dialog_view.h"

#include "lmui/lm_tracked_children.h"
#include "lmui/lm_window_map.h"

#include <string_view>

namespace {
constexpr WPARAM kMoveByCaption = 0xF012;

// Controls that take a press in the header instead of starting a window drag.
bool IsButtonLike(const CLmWindow& control) {
    static const char* const kTags[] = {"button",      "imgbtn", "dlgbtn", "dlgbtnEx2", "tabctrl",  "link",   "skinbtn",
                                        "imgbtnsized", "check",  "radio",  "slider",    "imgradio", "listwnd"};
    for (const char* tag : kTags)
        if (control.IsClass(tag)) return true;
    return false;
}

CLmWindow* Find(uint32_t handle) { return CLmWindowMap::Instance().Find(handle); }
}  // namespace

uint32_t CLmDialogViewEx::HitControl(POINT point, CLmDialog** dialog) {
    for (CLmDialog* d : {&m_header, &m_body, &m_footer}) {
        if (!d->IsVisible(false)) continue;
        if (uint32_t hit = d->HitTest(point.x, point.y, TRUE)) {
            if (dialog) *dialog = d;
            return hit;
        }
    }
    return 0;
}

void CLmDialogViewEx::SetHover(CLmWindow* control, bool on) {
    if (!control) return;
    control->ModifyState(on ? uint32_t(LMS_HOVER) : 0u, on ? 0u : uint32_t(LMS_HOVER));
    if (control->NeedRedrawOnState()) control->NotifyInvalidate();
}

void CLmDialogViewEx::SetPushed(CLmWindow* control, bool on) {
    if (!control) return;
    control->ModifyState(on ? uint32_t(LMS_PUSHED) : 0u, on ? 0u : uint32_t(LMS_PUSHED));
    if (control->NeedRedrawOnState()) control->NotifyInvalidate();
}

void CLmDialogViewEx::LeaveHot() {
    CLmWindow* hot = Find(m_hot);
    m_hot = 0;
    if (!hot) return;
    SetHover(hot, false);
    hot->Send(WM_MOUSELEAVE);
    Notify(lm::kNotifyLeave, hot->GetId());
}

void CLmDialogViewEx::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!m_tracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd, 0};
        m_tracking = ::TrackMouseEvent(&track) != FALSE;
    }
    if (CLmWindow* pressed = Find(m_pressed)) {
        pressed->Send(WM_MOUSEMOVE, wParam, lParam);
        return;
    }
    if (m_hitCode != HTCLIENT) return;
    const uint32_t hit = HitControl(lm::PointOf(lParam));
    CLmWindow* control = Find(hit);
    if (!control) return LeaveHot();
    const bool disabled = control->IsDisabled(true);
    if (!disabled) control->Send(WM_MOUSEMOVE, wParam, lParam);
    Notify(lm::kNotifyHover, control->GetId());
    if (hit == m_hot) return;
    LeaveHot();
    if (!disabled) SetHover(control, true);
    m_hot = hit;
    SetToolTipText(control->GetToolTip());
}

bool CLmDialogViewEx::StartsHeaderDrag(POINT point, CLmWindow* control) {
    if (!control || !m_header.HitTest(point.x, point.y, TRUE)) return false;
    if (IsButtonLike(*control) || control->AcceptsHeadLButtonDown()) return false;
    return !(::GetWindowLongW(m_hwnd, GWL_STYLE) & WS_CHILD);
}

void CLmDialogViewEx::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    POINT point = lm::PointOf(lParam);
    if (m_resize && m_hitCode >= HTLEFT && m_hitCode <= HTBOTTOMRIGHT) {
        POINT screen = point;
        ::ClientToScreen(m_hwnd, &screen);
        ::SendMessageW(m_hwnd, WM_NCLBUTTONDOWN, m_hitCode, MAKELPARAM(screen.x, screen.y));
        return;
    }
    const uint32_t hit = HitControl(point);
    CLmWindow* control = Find(hit);
    if (StartsHeaderDrag(point, control)) {
        ::SetFocus(m_hwnd);
        if (!::IsZoomed(m_hwnd) && m_movable) ::SendMessageW(m_hwnd, WM_SYSCOMMAND, kMoveByCaption, 0);
        return;
    }
    if (!control || control->IsDisabled(true) || m_capture) return;
    ::SetCapture(m_hwnd);
    m_capture = true;
    m_hot = m_pressed = hit;
    SetPushed(control, true);
    control->Send(WM_LBUTTONDOWN, wParam, lParam);
    Notify(lm::kNotifyPress, control->GetId());
}

void CLmDialogViewEx::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    ::SetFocus(m_hwnd);
    m_capture = false;
    ::ReleaseCapture();
    CLmWindow* pressed = Find(m_pressed);
    const uint32_t pressedHandle = m_pressed;
    m_pressed = 0;
    if (!pressed) return;
    SetPushed(pressed, false);
    pressed->Send(WM_LBUTTONUP, wParam, lParam);
    if (HitControl(lm::PointOf(lParam)) != pressedHandle) {
        SetHover(pressed, false);
        pressed->Send(WM_MOUSELEAVE);
        if (pressed->GetId()) Notify(lm::kNotifyLeave, pressed->GetId());
        if (m_hot == pressedHandle) m_hot = 0;
        return;
    }
    if (!pressed->GetHref().empty()) return LmOpenHref(pressed->GetHref());
    if (pressed->GetId()) Notify(lm::kNotifyClick, pressed->GetId(), pressed->GetObjectClass());
}

void CLmDialogViewEx::OnLButtonDblClk(WPARAM wParam, LPARAM lParam) {
    const POINT point = lm::PointOf(lParam);
    CLmWindow* control = Find(HitControl(point));
    if (m_resize && StartsHeaderDrag(point, control))
        ::SendMessageW(m_hwnd, WM_SYSCOMMAND, ::IsZoomed(m_hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
    if (!control) return;
    control->Send(WM_LBUTTONDBLCLK, wParam, lParam);
    Notify(lm::kNotifyDoubleClick, control->GetId(), control->GetObjectClass());
}

void CLmDialogViewEx::OnMouseLeave() {
    m_tracking = false;
    if (m_capture) {
        m_capture = false;
        ::ReleaseCapture();
    }
    CLmWindow* hot = Find(m_hot);
    CLmWindow* pressed = Find(m_pressed);
    uint32_t lastId = 0;
    if (hot) {
        SetHover(hot, false);
        hot->Send(WM_MOUSELEAVE);
        lastId = hot->GetId();
    }
    if (pressed) {
        SetPushed(pressed, false);
        lastId = pressed->GetId();
    }
    m_hot = m_pressed = 0;
    Notify(lm::kNotifyLeave, lastId);
}

void CLmDialogViewEx::OnSetCursor() {
    CLmWindow* hot = Find(m_hot);
    const bool real = hot && (hot->IsClass("realwnd") || hot->IsClass("realwnd2") || hot->IsClass("realwndex"));
    if (hot && !real && !hot->IsDisabled(true))
        hot->OnSetCursor();
    else if (!hot)
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    const wchar_t* sizing = nullptr;
    switch (m_hitCode) {
        case HTLEFT:
        case HTRIGHT:
            sizing = IDC_SIZEWE;
            break;
        case HTTOP:
        case HTBOTTOM:
            sizing = IDC_SIZENS;
            break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            sizing = IDC_SIZENWSE;
            break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            sizing = IDC_SIZENESW;
            break;
    }
    if (sizing) ::SetCursor(::LoadCursorW(nullptr, sizing));
}

void CLmDialogViewEx::OnItemMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    m_itemTarget =
        LmRouteItemMessage(message, wParam, lParam, m_itemTarget, [&] { return HitControl(lm::PointOf(lParam)); });
}

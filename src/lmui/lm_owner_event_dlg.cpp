/*
 * Routes mouse messages to the child under the pointer and reports them to the listener. The
 * hovered, left-pressed and right-pressed children are kept as handles and looked up again through
 * CLmWindowMap at each use, with 0 for no child. ProcessMessage picks the child with ChildAt, or
 * follows the pressed one while the left button is down. The child gets the message first and the
 * listener is called after it.
 */
#include "lmui/lm_owner_event_dlg.h"

#include "lmui/lm_window_map.h"

namespace {
CLmWindow* Find(uint32_t handle) { return handle ? CLmWindowMap::Instance().Find(handle) : nullptr; }
}  // namespace

const wchar_t* CLmOwnerEventDlg::GetToolTip() {
    if (CLmWindow* hover = Find(m_hover)) return hover->GetToolTip();
    return CLmDialog::GetToolTip();
}

// A disabled child does not choose the cursor. The fallback goes straight to CLmWindow and passes
// over CLmDialog's version.
void CLmOwnerEventDlg::OnSetCursor() {
    CLmWindow* hover = Find(m_hover);
    if (hover && !hover->IsDisabled(false)) return hover->OnSetCursor();
    CLmWindow::OnSetCursor();
}

// Where children overlap, the earliest in m_children wins. Disabled children are returned too, so
// a caller that must leave them alone checks IsDisabled itself.
CLmWindow* CLmOwnerEventDlg::ChildAt(POINT point) {
    for (size_t i = 0; i < m_children.size(); ++i) {
        CLmWindow* child = m_children[i].get();
        if (!child->IsVisible(false) || child->IsTransparent()) continue;
        if (child->HitTest(point.x, point.y, TRUE)) return child;
    }
    return nullptr;
}

void CLmOwnerEventDlg::SetChildState(CLmWindow* child, uint32_t bit, bool on) {
    // The first argument holds the bits to add and the second the bits to remove.
    child->ModifyState(on ? bit : 0u, on ? 0u : bit);
    if (child->NeedRedrawOnState()) child->NotifyInvalidate();
}

void CLmOwnerEventDlg::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const POINT point = lm::PointOf(lParam);
    // While a child is pressed it receives the moves wherever the pointer is, and the hover stays
    // frozen: no enter or leave happens until the button is released.
    if (CLmWindow* pressed = Find(m_pressed)) {
        pressed->Send(WM_MOUSEMOVE, wParam, lParam);
        if (m_listener) m_listener->OnChildMouseMove(this, pressed, point);
        return;
    }
    CLmWindow* child = ChildAt(point);
    const uint32_t handle = child ? child->Handle() : 0;
    if (child && !child->IsDisabled(false)) {
        child->Send(WM_MOUSEMOVE, wParam, lParam);
        if (m_listener) m_listener->OnChildMouseMove(this, child, point);
    }
    // The child has had its move by now; the rest runs on a change of child. Going from handle 5
    // to handle 7 gives a move on 7, a leave on 5, then an enter on 7.
    if (handle == m_hover) return;
    if (CLmWindow* old = Find(m_hover); old && !old->IsDisabled(false)) {
        SetChildState(old, LMS_HOVER, false);
        old->Send(WM_MOUSELEAVE);
        if (m_listener) m_listener->OnChildMouseLeave(this, old);
    }
    // A disabled child is recorded as well, though it gets no hover state and no enter call. This
    // ends the hover of the old child.
    m_hover = handle;
    if (!child || child->IsDisabled(false)) return;
    SetChildState(child, LMS_HOVER, true);
    // SendMessageW returns after the host has handled the message, so the tooltip pointer has to
    // stay valid just for this call.
    if (HWND host = HostWindow())
        ::SendMessageW(host, lm::kMsgSetToolTip, reinterpret_cast<WPARAM>(child->GetToolTip()), 0);
    if (m_listener) m_listener->OnChildMouseEnter(this, child, point);
}

void CLmOwnerEventDlg::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    CLmWindow* pressed = Find(m_pressed);
    // Cleared before anything is sent, so code that runs from the calls below finds no pressed
    // child.
    m_pressed = 0;
    if (!pressed) return;
    const POINT point = lm::PointOf(lParam);
    SetChildState(pressed, LMS_PUSHED, false);
    pressed->Send(WM_LBUTTONUP, wParam, lParam);
    // A release away from the child is a leave, not a click. Hover was frozen during the press, so
    // it is taken off here, and m_hover goes to 0 so that the next move can enter a child afresh.
    if (ChildAt(point) != pressed) {
        SetChildState(pressed, LMS_HOVER, false);
        pressed->Send(WM_MOUSELEAVE);
        if (m_hover == pressed->Handle()) m_hover = 0;
        if (m_listener) m_listener->OnChildMouseLeave(this, pressed);
    } else if (m_listener) {
        m_listener->OnChildClick(this, pressed, point);
    }
}

void CLmOwnerEventDlg::OnMouseLeave() {
    CLmWindow* hover = Find(m_hover);
    CLmWindow* pressed = Find(m_pressed);
    if (hover) {
        SetChildState(hover, LMS_HOVER, false);
        hover->Send(WM_MOUSELEAVE);
    }
    if (pressed) SetChildState(pressed, LMS_PUSHED, false);
    // All three handles are dropped before the listener hears of the leave. It gets one call, for
    // the pressed child if there is one, otherwise for the hovered child.
    m_hover = m_pressed = m_rightPressed = 0;
    if (CLmWindow* left = pressed ? pressed : hover; left && m_listener) m_listener->OnChildMouseLeave(this, left);
}

LRESULT CLmOwnerEventDlg::PassWheel(WPARAM wParam, LPARAM lParam) {
    // A child's default wheel handling passes the wheel back to its parent: that echo ends here.
    if (m_passingWheel) return 0;
    CLmWindow* hover = Find(m_hover);
    if (!hover) return 0;
    m_passingWheel = true;
    const LRESULT answer = hover->Send(WM_MOUSEWHEEL, wParam, lParam);
    m_passingWheel = false;
    // The hovered child is looked up again because handling the wheel may have changed it. The
    // cast to short keeps the sign of the delta: a high word of 0xFF88 becomes -120.
    if (m_listener)
        if (CLmWindow* still = Find(m_hover))
            m_listener->OnChildMouseWheel(this, still, short(HIWORD(wParam)), LOWORD(wParam), lm::PointOf(lParam));
    return answer;
}

bool CLmOwnerEventDlg::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const POINT point = lm::PointOf(lParam);
    switch (message) {
        case WM_MOUSEMOVE:
            OnMouseMove(wParam, lParam);
            return true;
        case WM_LBUTTONDOWN: {
            CLmWindow* child = ChildAt(point);
            // A press on a disabled child or on none is still consumed, and m_pressed keeps its
            // value.
            if (!child || child->IsDisabled(false)) return true;
            m_pressed = child->Handle();
            SetChildState(child, LMS_PUSHED, true);
            child->Send(WM_LBUTTONDOWN, wParam, lParam);
            if (m_listener) m_listener->OnChildLButtonDown(this, child, point);
            return true;
        }
        case WM_LBUTTONUP:
            OnLButtonUp(wParam, lParam);
            return true;
        case WM_RBUTTONDOWN:
            if (CLmWindow* child = ChildAt(point)) {
                m_rightPressed = child->Handle();
                child->Send(WM_RBUTTONDOWN, wParam, lParam);
                if (m_listener) m_listener->OnChildRButtonDown(this, child, point);
            }
            return true;
        case WM_RBUTTONUP: {
            CLmWindow* child = ChildAt(point);
            // A right release counts if it falls on the child that took the right press. The
            // handle is cleared below in either case, so a press serves one release at most.
            if (child && child->Handle() == m_rightPressed) {
                child->Send(WM_RBUTTONUP, wParam, lParam);
                if (m_listener) m_listener->OnChildRButtonUp(this, child, point);
            }
            m_rightPressed = 0;
            return true;
        }
        case WM_LBUTTONDBLCLK:
            if (CLmWindow* child = ChildAt(point)) {
                child->Send(WM_LBUTTONDBLCLK, wParam, lParam);
                if (m_listener) m_listener->OnChildDoubleClick(this, child, point);
            }
            return true;
        case WM_MOUSEWHEEL:
            result = PassWheel(wParam, lParam);
            return true;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            return true;
        case WM_SETCURSOR:
            OnSetCursor();
            result = 1;
            return true;
        default:
            return CLmDialog::ProcessMessage(message, wParam, lParam, result);
    }
}

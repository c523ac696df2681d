#include "lmui/lm_dialog_view.h"
#include "common/common_controls.h"
#include "common/module_path.h"

#include "common/text.h"
#include "lmui/lm_animation_timeline_manager.h"
#include "lmui/lm_dpi_scale.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_shadow_wnd.h"
#include "lmui/lm_values.h"
#include "lmui/lm_window_map.h"

#include <commctrl.h>
#include "lmui/lm_xml.h"

#include <tinyxml.h>

#include <algorithm>

namespace {
const wchar_t kClassName[] = L"LmDialogViewEx";
constexpr DWORD kLayerStyle = WS_POPUP | WS_SYSMENU | WS_MAXIMIZEBOX;
constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr UINT kToolTipDelayMs = 5000;

bool RegisterViewClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = rz::GetCurrentModule();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

int Attribute(const TiXmlElement* e, const char* name, int fallback = 0) {
    const char* value = e->Attribute(name);
    return value ? lm::ParseInt(value) : fallback;
}
}  // namespace

std::recursive_mutex& LmPaintLock() {
    static std::recursive_mutex* const lock = new std::recursive_mutex;
    return *lock;
}

CLmDialogViewEx::CLmDialogViewEx() : m_creator(&m_animationNodes) {
    // The dialogs have their container before any layout loads: controls copy it while they load.
    for (CLmDialog* dialog : {&m_header, &m_body, &m_footer}) {
        dialog->SetControlCreator(&m_creator);
        dialog->SetAnimationTimeline(this);
    }
}

CLmDialogViewEx::~CLmDialogViewEx() {
    DestroyViewWnd();
    // The controls leave the timeline before it goes.
    for (CLmDialog* dialog : {&m_header, &m_body, &m_footer}) dialog->DestroyChildren();
    if (m_timeline) {
        m_timeline->Stop();
        m_timeline->Release();
    }
}

void CLmDialogViewEx::DestroyViewWnd() {
    if (m_hwnd) ::DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
}

BOOL CLmDialogViewEx::AddAnimationHandler(ILmAnimationTimelineHandler* handler) {
    return m_timeline ? m_timeline->AddHandler(handler) : FALSE;
}

BOOL CLmDialogViewEx::RemoveAnimationHandler(ILmAnimationTimelineHandler* handler) {
    return m_timeline ? m_timeline->RemoveHandler(handler) : FALSE;
}

void CLmDialogViewEx::SetToolTipText(const wchar_t* text) {
    m_tipText = text ? text : L"";
    if (m_toolTip) ::SendMessageW(m_toolTip, TTM_POP, 0, 0);
}

void CLmDialogViewEx::ResetLayout() {
    m_style = kLayerStyle;
    m_exStyle = WS_EX_CONTROLPARENT;
    for (CLmDialog* dialog : {&m_header, &m_body, &m_footer}) dialog->Send(WM_DESTROY);
    m_headerFound = m_bodyFound = m_footerFound = m_headerTakesWindow = false;
    // A layout's window flags are its own, not those of one loaded before it.
    m_resize = m_holdSize = false;
    m_movable = true;
    m_hot = m_pressed = m_itemTarget = 0;
}

BOOL CLmDialogViewEx::LoadLayer(const char* utf8) {
    ResetLayout();
    m_layoutLoaded = false;
    TiXmlDocument document;
    const TiXmlElement* root = lm::ParseXml(document, utf8);
    if (!root || root->ValueStr() != "layer") {
        m_fullRepaint = true;
        if (m_hwnd) ::InvalidateRect(m_hwnd, nullptr, FALSE);
        return FALSE;
    }
    if (const char* frame = root->Attribute("frame")) m_frameSkin = frame;
    if (const char* title = root->Attribute("title")) m_title = rz::Utf8ToWide(title);
    const int dpiAware = Attribute(root, "dpiaware");
    auto scaled = [&](int value) {
        return dpiAware && LmDpiScale::Instance().IsScalingOn() ? LmDpiScale::Instance().ScaleLength(value) : value;
    };
    m_width = scaled(Attribute(root, "width"));
    m_height = scaled(Attribute(root, "height"));
    for (CLmDialog* dialog : {&m_header, &m_body, &m_footer}) dialog->SetDpiAware(dpiAware);
    m_minWidth = Attribute(root, "min_width");
    m_minHeight = Attribute(root, "min_height");
    if (Attribute(root, "appwin")) m_exStyle |= WS_EX_APPWINDOW;
    if (Attribute(root, "layered")) m_exStyle |= WS_EX_LAYERED;
    if (Attribute(root, "child")) {
        m_exStyle &= ~DWORD(WS_EX_LAYERED);
        m_style = (m_style & ~DWORD(WS_POPUP | WS_SYSMENU)) | kChildStyle;
    } else {
        if (Attribute(root, "holdsize")) m_holdSize = true;
        if (root->Attribute("resize")) {
            if (Attribute(root, "resize")) {
                m_style |= WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
                m_resize = true;
            } else {
                m_style = (m_style & ~DWORD(WS_MAXIMIZEBOX)) | WS_MINIMIZEBOX;
            }
        }
        if (root->Attribute("noborder")) {
            if (Attribute(root, "noborder"))
                m_exStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
            else
                m_exStyle |= WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
        }
        if (Attribute(root, "nomove")) m_movable = false;
    }
    if (Attribute(root, "anim")) {
        if (m_timeline) {
            m_timeline->Stop();
            m_timeline->Release();
        }
        m_timeline = new CLmAnimationTimelineManager;
        m_timeline->Start();
    }
    bool headerFull = false;
    if (const TiXmlElement* header = root->FirstChildElement("header")) {
        m_headerFound = true;
        m_header.Load(header);
        const char* height = header->Attribute("height");
        headerFull = height && rz::EqualsNoCase(rz::Utf8ToWide(height), L"full");
        m_header.SetAttribute("pos", rz::WideToUtf8(rz::Format(L"0,0,-0,%d", Attribute(header, "height"))).c_str(),
                              TRUE);
    }
    if (const TiXmlElement* footer = root->FirstChildElement("footer")) {
        m_footerFound = true;
        m_footer.Load(footer);
        m_footer.SetAttribute("pos", rz::WideToUtf8(rz::Format(L"0,-%d,-0,-0", Attribute(footer, "height"))).c_str(),
                              TRUE);
    }
    if (const TiXmlElement* body = root->FirstChildElement("body")) {
        m_bodyFound = true;
        m_body.Load(body);
        m_body.SetAttribute("pos", "0,0,-0,-0", TRUE);
    }
    if (headerFull && !m_bodyFound && !m_footerFound) {
        m_header.SetAttribute("pos", "0,0,-0,-0", TRUE);
        m_headerTakesWindow = true;
    }
    m_layoutLoaded = true;
    if (m_hwnd) {
        Layout();
        m_hot = m_pressed = 0;
    }
    return TRUE;
}

HWND CLmDialogViewEx::CreateViewWnd(HWND parent) {
    if (!m_layoutLoaded) {
        LmResBuffer layout;
        if (LmResManager::Instance().LoadResource(m_layoutId, layout, L"xml", FALSE)) LoadLayer(layout.c_str());
    }
    if (!m_layoutLoaded || !RegisterViewClass()) return nullptr;
    DestroyViewWnd();
    const int width = std::max(m_width, m_minWidth), height = std::max(m_height, m_minHeight);
    HWND window = ::CreateWindowExW(GetExStyle(), kClassName, m_title.c_str(), GetStyle(), 0, 0, width, height, parent,
                                    nullptr, rz::GetCurrentModule(), nullptr);
    if (!window) return nullptr;
    m_hwnd = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CLmDialogViewEx::WindowProc));
    CreateToolTip();
    if (m_shadowEnabled && !(GetStyle() & WS_CHILD)) {
        m_shadow = std::make_unique<CShadowWnd>();
        m_shadow->Create(window);
    }
    ::SendMessageW(window, WM_INITDIALOG, 0, 0);
    for (CLmDialog* dialog : {&m_header, &m_body, &m_footer}) dialog->ShowRealWnds(TRUE);
    ::MoveWindow(window, 0, 0, width, height, FALSE);
    if (m_width && m_height) {
        if (!m_backBitmap.Exists() || m_bitmapSize.cx != width || m_bitmapSize.cy != height) {
            m_backBitmap.Create(width, height);
            m_bitmapSize = SIZE{width, height};
        }
        Layout();
    }
    return window;
}

void CLmDialogViewEx::CreateToolTip() {
    if (!rz::InitCommonControlClasses()) return;
    m_toolTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd, nullptr,
                                  rz::GetCurrentModule(), nullptr);
    if (!m_toolTip) return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = m_hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(m_toolTip, TTM_ACTIVATE, TRUE, 0);
    ::SendMessageW(m_toolTip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, kToolTipDelayMs);
}

void CLmDialogViewEx::Layout() {
    if (!m_hwnd) return;
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    WINDOWPOS whole{};
    whole.x = client.left;
    whole.y = client.top;
    whole.cx = w;
    whole.cy = h;
    m_header.Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&whole));
    WINDOWPOS footer = whole;
    m_footer.Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&footer));
    const int footerHeight = m_footer.Height();
    WINDOWPOS bottom = whole;
    bottom.y = client.bottom - footerHeight;
    bottom.cy = footerHeight;
    m_footer.SetRect(RECT{m_footer.GetRect().left, bottom.y, m_footer.GetRect().right, client.bottom});
    m_footer.RepositionChilds();
    WINDOWPOS body = whole;
    body.y = m_header.GetRect().bottom;
    body.cy = std::max(0, int(m_footer.GetRect().top) - body.y);
    m_body.Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&body));
    m_fullRepaint = true;
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
    for (auto& listener : m_sizeListeners) listener();
}

CLmWindow* CLmDialogViewEx::FindChildByCmdID(uint32_t id) {
    for (CLmDialog* dialog : {&m_header, &m_body, &m_footer})
        if (CLmWindow* found = dialog->FindChildByCmdID(id)) return found;
    return nullptr;
}

void CLmDialogViewEx::SetChildAttribute(uint32_t id, const char* name, const char* value) {
    CLmWindow* control = FindChildByCmdID(id);
    if (!control) return;
    InvalidateRectPart(control->GetRect());
    control->SetAttribute(name, value, FALSE);
    InvalidateRectPart(control->GetRect());
}

void CLmDialogViewEx::ShowChild(uint32_t id, BOOL show) {
    CLmWindow* control = FindChildByCmdID(id);
    if (!control) return;
    control->Send(WM_SHOWWINDOW, show);
    InvalidateRectPart(control->GetRect());
}

LRESULT CLmDialogViewEx::Notify(UINT code, uint32_t id, const char* tag) {
    if (!m_hwnd) return 0;
    LmNotify record{{m_hwnd, lm::kLibraryNotifyId, code}, id, tag, 0};
    return ::SendMessageW(m_hwnd, WM_NOTIFY, WPARAM(lm::kLibraryNotifyId), reinterpret_cast<LPARAM>(&record));
}

int CLmDialogViewEx::RunModalLoop() {
    m_endModal = false;
    MSG message{};
    while (!m_endModal && m_hwnd && ::IsWindow(m_hwnd)) {
        if (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) break;
        if (::GetMessageW(&message, nullptr, 0, 0) <= 0) break;
        const bool keyboard = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
        const bool mouse = message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST;
        if (keyboard || mouse) {
            HWND focus = ::GetFocus();
            if (focus && focus != m_hwnd && ::IsChild(m_hwnd, focus)) {
                HWND top = focus;
                while (::GetParent(top) && ::GetParent(top) != m_hwnd) top = ::GetParent(top);
                if (::SendMessageW(top, 0x37F, 0, reinterpret_cast<LPARAM>(&message)) == 1) continue;
            }
            if (::IsDialogMessageW(m_hwnd, &message)) continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}

void CLmDialogViewEx::CenterWindow() {
    RECT window{};
    ::GetWindowRect(m_hwnd, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    RECT area{};
    HWND parent = ::GetParent(m_hwnd);
    const bool child = (::GetWindowLongW(m_hwnd, GWL_STYLE) & WS_CHILD) != 0;
    if (child && parent) {
        ::GetClientRect(parent, &area);
        ::SetWindowPos(m_hwnd, nullptr, (area.right - w) / 2, (area.bottom - h) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    HWND owner = ::GetWindow(m_hwnd, GW_OWNER);
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner))
        ::GetWindowRect(owner, &area);
    else
        area = work;
    int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
    ::SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLmDialogViewEx::OnSize(WPARAM type, int width, int height) {
    if (type == SIZE_MINIMIZED) return;
    if (type == SIZE_MAXIMIZED && !m_resize) {
        ::SetWindowLongW(m_hwnd, GWL_STYLE, ::GetWindowLongW(m_hwnd, GWL_STYLE) & ~WS_MAXIMIZE);
        ::SetWindowPos(m_hwnd, nullptr, 0, 0, std::max(m_width, m_minWidth), std::max(m_height, m_minHeight),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        CenterWindow();
        return;
    }
    if (width == 0) return;
    if (m_backBitmap.Exists() && m_bitmapSize.cx == width && m_bitmapSize.cy == height) {
        m_fullRepaint = true;
        return;
    }
    m_backBitmap.Create(width, height);
    m_bitmapSize = SIZE{width, height};
    Layout();
    m_fullRepaint = true;
}

void CLmDialogViewEx::OnDestroy() {
    m_backBitmap.Destroy();
    m_bitmapSize = SIZE{0, 0};
    m_tracking = m_capture = false;
    for (uint32_t handle : {m_hot, m_pressed})
        if (CLmWindow* control = CLmWindowMap::Instance().Find(handle)) control->ModifyState(0, LMS_HOVER | LMS_PUSHED);
    m_hot = m_pressed = m_itemTarget = 0;
    m_pendingRegion.reset();
    m_fullRepaint = true;
    m_toolTip = nullptr;
    m_shadow.reset();
}

void CLmDialogViewEx::ForwardToDialogs(UINT message, WPARAM wParam, LPARAM lParam) {
    for (CLmDialog* dialog : {&m_header, &m_body, &m_footer}) dialog->OnContainerMessage(message, wParam, lParam);
}

int CLmDialogViewEx::BorderHitCode(const RECT& client, POINT p, bool resizable) {
    constexpr int kBorder = 4;
    if (!resizable || ::IsRectEmpty(&client)) return HTCLIENT;
    RECT inner = client;
    ::InflateRect(&inner, -kBorder, -kBorder);
    if (::PtInRect(&inner, p)) return HTCLIENT;
    const bool left = p.x < client.left + kBorder, right = p.x >= client.right - kBorder;
    const bool top = p.y < client.top + kBorder, bottom = p.y >= client.bottom - kBorder;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (top) return HTTOP;
    if (bottom && left) return HTBOTTOMLEFT;
    if (left) return HTLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (bottom) return HTBOTTOM;
    if (right) return HTRIGHT;
    return HTCLIENT;
}

LRESULT CALLBACK CLmDialogViewEx::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CLmDialogViewEx*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    const bool handled = self->ProcessWindowMessage(window, message, wParam, lParam, result);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (self->m_hwnd == window) self->m_hwnd = nullptr;
    }
    return handled ? result : ::DefWindowProcW(window, message, wParam, lParam);
}

bool CLmDialogViewEx::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (m_shadow) switch (message) {
            case WM_SHOWWINDOW:
            case WM_DESTROY:
            case WM_MOVE:
            case WM_SIZE:
            case WM_PAINT:
            case WM_SETTINGCHANGE:
            case WM_MOVING:
            case WM_EXITSIZEMOVE:
                m_shadow->OnHostMessage(message, wParam, lParam);
                break;
        }
    if (m_toolTip && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        MSG relayed{window, message, wParam, lParam, DWORD(::GetMessageTime()), {}};
        ::SendMessageW(m_toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    if (message == LmItemHoverMessage() || message == LmItemLeaveMessage() || message == LmItemClickMessage()) {
        OnItemMessage(message, wParam, lParam);
        return true;
    }
    switch (message) {
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (!header) return false;
            if (wParam == WPARAM(lm::kLibraryNotifyId) && header->code == lm::kNotifyInvalidate) {
                InvalidateRectPart(reinterpret_cast<LmInvalidateNotify*>(lParam)->rect);
                return true;
            }
            if (header->code == TTN_GETDISPINFOW && header->hwndFrom == m_toolTip) {
                reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = const_cast<wchar_t*>(m_tipText.c_str());
                return true;
            }
            return false;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                Notify(lm::kNotifyClick, LOWORD(wParam));
                return true;
            }
            return false;
        case WM_SIZE:
            OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
            return true;
        case WM_PAINT:
            OnPaint(nullptr);
            return true;
        case WM_PRINTCLIENT:
            OnPaint(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_MOUSEMOVE:
            OnMouseMove(wParam, lParam);
            return true;
        case WM_LBUTTONDOWN:
            OnLButtonDown(wParam, lParam);
            return true;
        case WM_LBUTTONUP:
            OnLButtonUp(wParam, lParam);
            return true;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(wParam, lParam);
            return true;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            if (CLmWindow* c = CLmWindowMap::Instance().Find(HitControl(lm::PointOf(lParam)))) {
                c->Send(message, wParam, lParam);
                Notify(message == WM_RBUTTONDOWN ? lm::kNotifyRightPress : lm::kNotifyRightRelease, c->GetId());
            }
            return true;
        case WM_MOUSEWHEEL:
            if (CLmWindow* hot = CLmWindowMap::Instance().Find(m_hot)) result = hot->Send(message, wParam, lParam);
            return true;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            return true;
        case WM_SETCURSOR:
            if (LOWORD(lParam) != HTCLIENT && reinterpret_cast<HWND>(wParam) != window) return false;
            OnSetCursor();
            result = TRUE;
            return true;
        case WM_NCHITTEST: {
            POINT p = lm::PointOf(lParam);
            ::ScreenToClient(window, &p);
            RECT client{};
            ::GetClientRect(window, &client);
            const bool child = (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0;
            m_hitCode = BorderHitCode(client, p, m_resize && !child);
            result = HTCLIENT;
            return true;
        }
        case WM_GETDLGCODE:
            result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
            return true;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE)
                if (HWND first = ::GetNextDlgTabItem(window, nullptr, FALSE)) ::SetFocus(first);
            return true;
        case WM_NCCALCSIZE:
            if (!(::GetWindowLongW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) && wParam) {
                result = 0;
                return true;
            }
            return false;
        case WM_WINDOWPOSCHANGING:
            if (m_holdSize && lParam) {
                auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
                position->cx = std::max(m_width, m_minWidth);
                position->cy = std::max(m_height, m_minHeight);
            }
            return false;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            if (!info) return false;
            if (m_resize) {
                MONITORINFO monitor{};
                monitor.cbSize = sizeof(monitor);
                ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
                info->ptMaxPosition =
                    POINT{monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top};
                info->ptMaxSize =
                    POINT{monitor.rcWork.right - monitor.rcWork.left, monitor.rcWork.bottom - monitor.rcWork.top};
            } else {
                info->ptMaxSize = POINT{std::max(m_width, m_minWidth), std::max(m_height, m_minHeight)};
            }
            info->ptMinTrackSize = POINT{m_width, m_height};
            return true;
        }
        case WM_DESTROY:
            OnDestroy();
            return true;
        case WM_ERASEBKGND:
        case WM_NCACTIVATE:
            result = 1;
            return true;
        case WM_NCPAINT:
            // The region belongs to the system.
            return true;
        case WM_MOVE:
        case WM_SHOWWINDOW:
            ForwardToDialogs(message, wParam, lParam);
            return false;
        case WM_WINDOWPOSCHANGED:
            ForwardToDialogs(message, wParam, lParam);
            return false;
        case lm::kMsgSetToolTip:
            SetToolTipText(reinterpret_cast<const wchar_t*>(wParam));
            return true;
        case lm::kMsgGetHostWindow:
            if (lParam) *reinterpret_cast<HWND*>(lParam) = window;
            return true;
        case lm::kMsgIsLayered:
            result = (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD)
                         ? 0
                         : (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
            return true;
        case lm::kMsgRepaintRect:
            InvalidateRectPart(RECT{LOWORD(wParam), HIWORD(wParam), LOWORD(lParam), HIWORD(lParam)});
            return true;
        default:
            return false;
    }
}

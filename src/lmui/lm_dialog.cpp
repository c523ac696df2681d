#include "lmui/lm_dialog.h"

#include "lmui/lm_control_creator.h"
#include "lmui/lm_style_pool.h"
#include "lmui/lm_values.h"
#include "lmui/lm_window_map.h"

#include <tinyxml.h>

#include <algorithm>

CLmDialog::CLmDialog() = default;

CLmDialog::~CLmDialog() { DestroyChildren(); }

BOOL CLmDialog::Load(const TiXmlElement* element) {
    if (!CLmWindow::Load(element)) return FALSE;
    LoadChildren(element->FirstChildElement());
    return TRUE;
}

HRESULT CLmDialog::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (lm::Equals(name, "onlydrawchild")) return m_onlyDrawChild = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmDialog::DestroyChildren() {
    auto children = std::move(m_children);
    m_children.clear();
    for (auto& child : children) child->Send(WM_DESTROY);
    children.clear();
}

void CLmDialog::AdoptChild(CLmWindow* child) {
    child->SetParent(m_handle);
    child->SetDpiAware(m_dpiAware);
    child->SetAnimationTimeline(m_container);
    // Child dialogs create their own children with the same extended creator.
    if (auto* dialog = dynamic_cast<CLmDialog*>(child); dialog && !dialog->GetControlCreator())
        dialog->SetControlCreator(m_creator);
}

void CLmDialog::LoadChildren(const TiXmlElement* first) {
    Send(WM_DESTROY);
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        std::unique_ptr<CLmWindow> child(LmControlFactory::CreateControl(this, e->Value()));
        if (!child) continue;
        AdoptChild(child.get());
        child->Load(e);
        m_children.push_back(std::move(child));
    }
}

CLmWindow* CLmDialog::FindChildByCmdID(uint32_t id) {
    for (auto& child : m_children)
        if (child->GetId() == id) return child.get();
    for (auto& child : m_children)
        if (child->IsContainer())
            if (CLmWindow* found = static_cast<CLmDialog*>(child.get())->FindChildByCmdID(id)) return found;
    return nullptr;
}

RECT CLmDialog::InnerRect() const {
    RECT inner = m_rect;
    const LmStyle& style = Style();
    ::InflateRect(&inner, -style.xMargin, -style.yMargin);
    return inner;
}

void CLmDialog::RepositionChilds() {
    for (size_t i = 0; i < m_children.size(); ++i) RepositionChild(m_children[i].get());
}

void CLmDialog::RepositionChild(CLmWindow* child) {
    if (!child) return;
    const RECT inner = InnerRect();
    const int w = inner.right - inner.left, h = inner.bottom - inner.top;
    WINDOWPOS position{};
    const LmPosValue* pos = child->GetPos();
    const bool placed = child->GetPosCount() >= 2;
    position.x = placed ? LmResolveCoord(pos[0], inner.left, w) : inner.left;
    position.y = placed ? LmResolveCoord(pos[1], inner.top, h) : inner.top;
    position.cx = w;
    position.cy = h;
    child->Send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

int CLmDialog::RemoveChild(CLmWindow* child, BOOL destroy) {
    auto found = std::find_if(m_children.begin(), m_children.end(), [&](auto& c) { return c.get() == child; });
    if (found == m_children.end()) return 0;
    std::unique_ptr<CLmWindow> taken = std::move(*found);
    m_children.erase(found);
    if (destroy) {
        taken->Send(WM_DESTROY);
        taken.reset();
    } else {
        (void)taken.release();
    }
    RepositionChilds();
    return 1;
}

int CLmDialog::RemoveChildById(uint32_t id, BOOL destroy) {
    for (auto& child : m_children)
        if (child->GetId() == id) return RemoveChild(child.get(), destroy);
    return 0;
}

void CLmDialog::GetChildrenRect(RECT& rect) {
    for (auto& child : m_children) ::UnionRect(&rect, &rect, &child->GetRect());
}

void CLmDialog::ShowRealWnds(BOOL show) {
    for (auto& child : m_children) {
        const BOOL visible = show && IsVisible(false) && child->IsVisible(false);
        if (child->IsClass("realwnd") || child->IsClass("realwnd2")) {
            if (HWND host = HostWindow())
                if (HWND real = ::GetDlgItem(host, int(child->GetId())))
                    ::ShowWindow(real, visible ? SW_SHOW : SW_HIDE);
        } else if (child->IsClass("div") || child->IsClass("dlg") || child->IsClass("dlgbtn")) {
            static_cast<CLmDialog*>(child.get())->ShowRealWnds(visible);
        }
    }
}

void CLmDialog::UpdateChildOpacity(ILmAnimation* animation) {
    const uint8_t opacity = uint8_t(EffectiveOpacity());
    for (auto& child : m_children) {
        if (!child->IsVisible(false)) continue;
        child->SetInheritedOpacity(opacity);
        child->NotifyInvalidate();
        if (child->IsContainer()) child->UpdateChildOpacity(animation);
    }
}

void CLmDialog::OnContainerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->OnContainerMessage(message, wParam, lParam);
}

uint32_t CLmDialog::HitTest(int x, int y, BOOL deep) {
    const POINT point{x, y};
    if (!::PtInRect(&m_rect, point)) return 0;
    if (!m_onlyDrawChild) {
        for (int pass = 0; pass < 2; ++pass)
            for (auto& child : m_children) {
                if (child->IsFloating() != (pass == 0)) continue;
                if (!child->IsVisible(false) || child->IsTransparent()) continue;
                if (uint32_t hit = child->HitTest(x, y, deep)) return hit;
            }
    }
    return m_handle;
}

void CLmDialog::PaintChildren(HDC dc, HRGN region) {
    LmTextDcState state(dc);
    PrepareTextDc(state, dc);
    for (size_t i = 0; i < m_children.size(); ++i) {
        CLmWindow* child = m_children[i].get();
        if (child->IsVisible(false)) child->Paint(dc, region);
    }
}

void CLmDialog::Paint(HDC dc, HRGN region) {
    if (region && !::RectInRegion(region, &m_rect)) return;
    CLmWindow::Paint(dc, region);
    XFORM saved{};
    int savedMode = 0;
    const bool transformed = ApplyWorldTransform(dc, saved, savedMode);
    PaintChildren(dc, region);
    if (transformed) RestoreWorldTransform(dc, saved, savedMode);
}

bool CLmDialog::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_WINDOWPOSCHANGED:
            if (lParam) PlaceAt(*reinterpret_cast<const WINDOWPOS*>(lParam));
            RepositionChilds();
            return true;
        case WM_PAINT:
            return true;
        case WM_DESTROY:
            DestroyChildren();
            return true;
        case WM_MOUSEMOVE: {
            const POINT point = lm::PointOf(lParam);
            for (size_t i = 0; i < m_children.size(); ++i) {
                CLmWindow* child = m_children[i].get();
                if (child->IsVisible(false) && ::PtInRect(&child->GetRect(), point))
                    child->Send(message, wParam, lParam);
            }
            return true;
        }
        case WM_SHOWWINDOW:
            CLmWindow::ProcessMessage(message, wParam, lParam, result);
            ShowRealWnds(IsVisible(true));
            return true;
        default:
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    }
}

BOOL CLmDialogButton::Load(const TiXmlElement* element) {
    const BOOL loaded = CLmDialog::Load(element);
    m_onlyDrawChild = 1;
    return loaded;
}

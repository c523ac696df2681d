/*
 * Builds a list of text objects from XML, places them by passing one pen through the list, and
 * paints and hit-tests them in the same order. Layout is put off until a paint supplies a device
 * context; Load and a changed rectangle only set m_needsLayout. Mouse handlers track one hovered
 * and one pressed object by raw pointers into m_objects, and report to the host through
 * NotifyObject. A send can delete those objects or this control, so each handler stops at once
 * when NotifyObject returns false.
 */
#include "lmui/lm_rich_text2_wnd.h"

#include "common/handle.h"
#include "lmui/lm_rich_break_obj.h"
#include "lmui/lm_rich_offset_obj.h"
#include "lmui/lm_richtext_obj.h"
#include "lmui/lm_style_pool.h"
#include "lmui/lm_values.h"
#include "lmui/lm_window_map.h"

#include <tinyxml.h>

#include <cmath>
#include <string_view>

namespace {
// Gives null for an unknown tag, which Load skips without failing.
std::unique_ptr<CLmRichtextObjBase> MakeObject(const std::string& tag) {
    if (tag == "text") return std::make_unique<CLmRichtextObj>();
    if (tag == "break") return std::make_unique<CLmRichBreakObj>();
    if (tag == "offset") return std::make_unique<CLmRichOffsetObj>();
    return nullptr;
}
}  // namespace

CLmRichText2Wnd::CLmRichText2Wnd() = default;

CLmRichText2Wnd::~CLmRichText2Wnd() { DeleteObjects(); }

// The raw pointers are cleared before the objects they point to are destroyed, and the new
// generation tells a NotifyObject call still in progress that its object is gone.
void CLmRichText2Wnd::DeleteObjects() {
    m_pressed = m_hovered = nullptr;
    m_objects.clear();
    ++m_generation;
}

BOOL CLmRichText2Wnd::Load(const TiXmlElement* element) {
    if (!element || !CLmWindow::Load(element)) return FALSE;
    DeleteObjects();
    NotifyInvalidate();
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::unique_ptr<CLmRichtextObjBase> object = MakeObject(child->ValueStr());
        if (!object) continue;
        // Attached before loading, so the object already has its container and DPI setting while
        // it reads its XML.
        object->Attach(nullptr, this, m_dpiAware);
        object->LoadFromXml(child);
        m_objects.push_back(std::move(object));
    }
    m_needsLayout = true;
    return TRUE;
}

HRESULT CLmRichText2Wnd::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "checkdcvieworg") return m_checkDcViewOrg = lm::ParseInt(value), S_OK;
    if (n == "checkdcwinorg") return m_checkDcWinOrg = lm::ParseInt(value), S_OK;
    if (n == "broadcaststate") return m_broadcastState = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

const wchar_t* CLmRichText2Wnd::GetToolTip() { return m_hovered ? m_hovered->GetToolTip().c_str() : L""; }

void CLmRichText2Wnd::OnSetCursor() {
    const LmStyle& style = m_hovered ? m_hovered->GetStyle() : Style();
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(style.cursor)));
}

void CLmRichText2Wnd::InvalidateRectF(const LmRectF& rect) {
    // Rounds outwards so that partly covered pixels are repainted too: edges 10.4 and 20.2 become
    // 10 and 21.
    NotifyInvalidateRect(RECT{LONG(std::floor(rect.left)), LONG(std::floor(rect.top)), LONG(std::ceil(rect.right)),
                              LONG(std::ceil(rect.bottom))});
}

// m_styleInUse is set only during Layout and Paint; at other times a style from the pool stands
// in.
float CLmRichText2Wnd::GetLineHeight() {
    const LmStyle& style = m_styleInUse ? *m_styleInUse : LmStylePool::Instance().GetStyle(std::string());
    return float(ScaleForDpi(style.lineSpacing));
}

void CLmRichText2Wnd::SetToolTip(const wchar_t* text) {
    if (m_container) m_container->SetToolTipText(text);
}

void CLmRichText2Wnd::Layout(HDC dc) {
    const LmStyle& style = Style();
    m_styleInUse = &style;
    const LmRectF bounds{float(m_rect.left + style.xMargin), float(m_rect.top + style.yMargin),
                         float(m_rect.right - style.xMargin), float(m_rect.bottom - style.yMargin)};
    LmRichLayoutPen pen{bounds.left, bounds.top};
    // Each object starts where the one before it left the pen, so the order of the list is the
    // reading order.
    for (const auto& object : m_objects) object->Layout(dc, pen, bounds);
    m_contentWidth = bounds.Width();
    m_contentHeight = pen.y + float(style.lineSpacing);
    m_styleInUse = nullptr;
    m_needsLayout = false;
}

void CLmRichText2Wnd::Paint(HDC dc) {
    if (!dc) return;
    if (m_needsLayout) Layout(dc);
    m_styleInUse = &Style();
    const int saved = ::SaveDC(dc);
    rz::UniqueRegion region(::CreateRectRgnIndirect(&m_rect));
    // Clip regions are in device units while m_rect is in logical ones, so the enabled origins are
    // applied by hand. With left 10, a viewport origin of 100 and a window origin of 30, the clip
    // starts at 80.
    POINT moved{0, 0}, origin{0, 0};
    if (m_checkDcViewOrg && ::GetViewportOrgEx(dc, &origin)) moved.x += origin.x, moved.y += origin.y;
    if (m_checkDcWinOrg && ::GetWindowOrgEx(dc, &origin)) moved.x -= origin.x, moved.y -= origin.y;
    ::OffsetRgn(region.get(), moved.x, moved.y);
    ::ExtSelectClipRgn(dc, region.get(), RGN_AND);
    ::OffsetRgn(region.get(), -moved.x, -moved.y);
    // The region has been moved back by now, so the objects receive it in the same coordinates as
    // m_rect.
    for (const auto& object : m_objects) object->Draw(dc, region.get());
    ::RestoreDC(dc, saved);
    m_styleInUse = nullptr;
}

// The first match in list order wins; objects that neither notify nor change their look with state
// are passed over.
CLmRichtextObjBase* CLmRichText2Wnd::HitObject(POINT point) const {
    for (const auto& object : m_objects) {
        if (!object->GetNotifyFlag() && !object->HasStateLook()) continue;
        if (object->HitTest(float(point.x), float(point.y))) return object.get();
    }
    return nullptr;
}

bool CLmRichText2Wnd::NotifyObject(CLmRichtextObjBase* object, UINT code) {
    if (!object->GetNotifyFlag()) return true;
    HWND host = HostWindow();
    if (!host) return true;
    // Both values are copied to locals because this object may be gone after the send. The window
    // map is asked first, and m_generation is read only if the handle still leads here.
    const uint32_t handle = m_handle;
    const uint64_t generation = m_generation;
    LmNotify record{{host, lm::kLibraryNotifyId, code}, uint32_t(object->GetId()), nullptr, 0};
    ::SendMessageW(host, WM_NOTIFY, WPARAM(lm::kLibraryNotifyId), reinterpret_cast<LPARAM>(&record));
    // The receiver may have reloaded or removed this control.
    return CLmWindowMap::Instance().Find(handle) == this && m_generation == generation;
}

void CLmRichText2Wnd::OnMouseMove(POINT point) {
    // Hover is frozen while an object is pressed, so no enter or leave is reported during a drag.
    if (m_pressed) return;
    CLmRichtextObjBase* hit = HitObject(point);
    if (hit) {
        // Sent at every move over the object, not just on entry; only the state change below is
        // limited to a new object.
        if (!NotifyObject(hit, lm::kNotifyHover)) return;
        if (hit != m_hovered) hit->ModifyState(0, LMS_HOVER);
    }
    // With broadcasting on, one hit puts all the other objects into the hover state too, and it
    // stays until OnMouseLeave clears it.
    if (m_broadcastState && hit) {
        for (size_t i = 0; i < m_objects.size(); ++i) {
            CLmRichtextObjBase* other = m_objects[i].get();
            if (other == hit) continue;
            if (!NotifyObject(other, lm::kNotifyHover)) return;
            other->ModifyState(0, LMS_HOVER);
        }
    }
    if (!m_broadcastState && m_hovered && m_hovered != hit) {
        CLmRichtextObjBase* old = m_hovered;
        if (!NotifyObject(old, lm::kNotifyLeave)) return;
        old->ModifyState(LMS_HOVER, 0);
    }
    m_hovered = hit;
}

// Changes states without notifying the host, so no object can vanish halfway through.
void CLmRichText2Wnd::OnMouseLeave() {
    if (m_pressed) m_pressed->ModifyState(LMS_PUSHED, 0);
    if (m_hovered) m_hovered->ModifyState(LMS_HOVER, 0);
    if (m_broadcastState)
        for (const auto& object : m_objects)
            if (object.get() != m_hovered) object->ModifyState(LMS_HOVER, 0);
    m_pressed = m_hovered = nullptr;
}

void CLmRichText2Wnd::OnLButtonDown(POINT point) {
    m_pressed = HitObject(point);
    if (m_pressed) m_pressed->ModifyState(0, LMS_PUSHED);
}

void CLmRichText2Wnd::OnLButtonUp(POINT point) {
    CLmRichtextObjBase* pressed = m_pressed;
    if (!pressed) return;
    // A click needs the release to hit the pressed object. The host is told while the object still
    // looks pushed; if the send removed it, neither it nor this control may be touched.
    if (pressed == HitObject(point) && !NotifyObject(pressed, lm::kNotifyClick)) return;
    pressed->ModifyState(LMS_PUSHED, 0);
    m_pressed = nullptr;
}

bool CLmRichText2Wnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_PAINT:
            Paint(reinterpret_cast<HDC>(wParam));
            break;
        case WM_DESTROY:
            DeleteObjects();
            break;
        case WM_WINDOWPOSCHANGED: {
            // Copied before the base call, which may replace m_rect; an unchanged rectangle keeps
            // the existing layout.
            const RECT before = m_rect;
            CLmWindow::ProcessMessage(message, wParam, lParam, result);
            // Pieces hold absolute positions, so a move lays the text out again as a resize does.
            if (!::EqualRect(&before, &m_rect)) m_needsLayout = true;
            break;
        }
        case WM_MOUSEMOVE:
            OnMouseMove(lm::PointOf(lParam));
            break;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            break;
        case WM_LBUTTONDOWN:
            OnLButtonDown(lm::PointOf(lParam));
            break;
        case WM_LBUTTONUP:
            OnLButtonUp(lm::PointOf(lParam));
            break;
        default:
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    }
    result = 0;
    return true;
}

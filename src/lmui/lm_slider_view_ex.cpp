#include "lmui/lm_slider_view_ex.h"

#include "lmui/lm_values.h"
#include "lmui/lm_window_map.h"

#include <algorithm>
#include <string_view>

namespace {
enum SliderPart : uint32_t { kMinus = 1, kPlus = 2, kTrack = 3, kFill = 4, kThumb = 5 };

CLmWindow* Find(uint32_t handle) { return handle ? CLmWindowMap::Instance().Find(handle) : nullptr; }
uint32_t HandleOf(CLmWindow* window) { return window ? window->Handle() : 0; }
}  // namespace

int LmProgressSpan(int64_t value, int64_t maximum, int width) {
    if (maximum <= 0 || width <= 0 || value <= 0) return 0;
    return int(std::min(value, maximum) * width / maximum);
}

CLmSliderViewEx::CLmSliderViewEx() { SetListener(this); }

CLmSliderViewEx::~CLmSliderViewEx() { SetListener(nullptr); }

BOOL CLmSliderViewEx::Load(const TiXmlElement* element) {
    const BOOL loaded = CLmOwnerEventDlg::Load(element);
    m_thumb = HandleOf(FindChildByCmdID(kThumb));
    m_fill = HandleOf(FindChildByCmdID(kFill));
    m_track = HandleOf(FindChildByCmdID(kTrack));
    if (CLmWindow* fill = Find(m_fill)) fill->SetAttribute("transparent", "1", FALSE);
    return loaded;
}

HRESULT CLmSliderViewEx::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmOwnerEventDlg::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    const bool live = !loading && !m_loading;
    if (n == "current_value") return SetValue(lm::ParseInt(value), live), S_OK;
    if (n == "max_value") {
        const int max = std::max(0, lm::ParseInt(value));
        if (max == m_max) return S_OK;
        m_max = max;
        if (live) {
            RepositionChilds();
            NotifyInvalidate();
        }
        return S_OK;
    }
    if (n == "step_value") return m_step = lm::ParseInt(value), S_OK;
    if (n == "enable_mousewhell") return m_wheel = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmSliderViewEx::SetValue(int value, bool repaint) {
    value = std::clamp(value, 0, m_max);
    if (value == m_value) return;
    m_value = value;
    if (!repaint) return;
    PlaceParts();
    NotifyInvalidate();
}

void CLmSliderViewEx::PlaceParts() {
    RepositionChild(Find(m_fill));
    RepositionChild(Find(m_thumb));
}

void CLmSliderViewEx::RepositionChild(CLmWindow* child) {
    CLmOwnerEventDlg::RepositionChild(child);
    if (!child || (child->Handle() != m_fill && child->Handle() != m_thumb)) return;
    CLmWindow* track = Find(m_track);
    if (!track) {
        child->ModifyState(LMS_HIDDEN, 0);
        return;
    }
    const RECT& bar = track->GetRect();
    const int span = LmProgressSpan(m_value, m_max, bar.right - bar.left);
    RECT rect = child->GetRect();
    if (child->Handle() == m_fill) {
        rect.right = rect.left + span;
    } else {
        const int w = rect.right - rect.left;
        rect.left = bar.left + span - w / 2;
        rect.right = rect.left + w;
    }
    child->SetRect(rect);
}

int CLmSliderViewEx::ValueAt(int x) const {
    CLmWindow* track = Find(m_track);
    if (!track || track->Width() <= 0) return m_value;
    return int(int64_t(x - track->GetRect().left) * m_max / track->Width());
}

void CLmSliderViewEx::OnChildLButtonDown(CLmOwnerEventDlg*, CLmWindow* child, POINT point) {
    if (child->Handle() == m_thumb) {
        m_dragging = true;
        m_dragStart = point;
    } else if (child->Handle() == m_track) {
        SetValue(ValueAt(point.x), true);
    }
}

void CLmSliderViewEx::OnChildClick(CLmOwnerEventDlg*, CLmWindow* child, POINT) {
    if (child->Handle() == m_thumb) m_dragging = false;
    if (child->GetId() == kPlus) SetValue(m_value + m_step, true);
    if (child->GetId() == kMinus) SetValue(m_value - m_step, true);
}

void CLmSliderViewEx::OnChildMouseLeave(CLmOwnerEventDlg*, CLmWindow* child) {
    if (child->Handle() == m_thumb) m_dragging = false;
}

void CLmSliderViewEx::OnChildMouseMove(CLmOwnerEventDlg*, CLmWindow* child, POINT point) {
    if (m_dragging && child->Handle() == m_thumb) SetValue(ValueAt(point.x), true);
}

bool CLmSliderViewEx::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_MOUSEWHEEL) return CLmOwnerEventDlg::ProcessMessage(message, wParam, lParam, result);
    result = PassWheel(wParam, lParam);
    if (result || PassingWheel() || !m_wheel) return true;
    const int before = m_value;
    const short delta = short(HIWORD(wParam));
    if (delta < 0) SetValue(m_value + m_step, true);
    if (delta > 0) SetValue(m_value - m_step, true);
    result = m_value != before ? 1 : 0;
    return true;
}

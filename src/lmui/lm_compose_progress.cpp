#include "lmui/lm_compose_progress.h"

#include "common/handle.h"
#include "lmui/lm_bitmap.h"
#include "lmui/lm_slider_view_ex.h"
#include "lmui/lm_values.h"
#include "lmui/lm_window_map.h"

#include <algorithm>
#include <string_view>

namespace {
enum ProgressPart : uint32_t { kTrack = 1, kFill = 2, kMarker = 3 };

CLmWindow* Find(uint32_t handle) { return handle ? CLmWindowMap::Instance().Find(handle) : nullptr; }
uint32_t HandleOf(CLmWindow* window) { return window ? window->Handle() : 0; }
}  // namespace

LmComposeProgress::LmComposeProgress() { m_onlyDrawChild = 1; }

BOOL LmComposeProgress::Load(const TiXmlElement* element) {
    const BOOL loaded = CLmDialog::Load(element);
    m_fill = HandleOf(FindChildByCmdID(kFill));
    m_marker = HandleOf(FindChildByCmdID(kMarker));
    m_track = HandleOf(FindChildByCmdID(kTrack));
    return loaded;
}

HRESULT LmComposeProgress::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmDialog::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    const bool live = !loading && !m_loading;
    if (n == "value" || n == "max_value") {
        const auto number = static_cast<uint32_t>(lm::ParseInt(value));
        if (n == "max_value")
            m_max = number;
        else
            m_value = std::min(number, m_max);
        if (live) PlaceParts();
        return S_OK;
    }
    if (n == "clip_region") return m_clipRegion = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void LmComposeProgress::PlaceParts() {
    RepositionChild(Find(m_marker));
    RepositionChild(Find(m_fill));
    NotifyInvalidate();
}

void LmComposeProgress::RepositionChild(CLmWindow* child) {
    CLmDialog::RepositionChild(child);
    if (!child || (child->Handle() != m_fill && child->Handle() != m_marker)) return;
    CLmWindow* track = Find(m_track);
    if (!track) {
        child->ModifyState(LMS_HIDDEN, 0);
        return;
    }
    const RECT& bar = track->GetRect();
    const int end = bar.left + LmProgressSpan(m_value, m_max, bar.right - bar.left);
    RECT rect = child->GetRect();
    if (child->Handle() == m_fill) {
        rect.right = end;
    } else {
        const int w = rect.right - rect.left;
        rect.left = end - w / 2;
        rect.right = rect.left + w;
    }
    child->SetRect(rect);
    if (auto* container = dynamic_cast<CLmDialog*>(child)) container->RepositionChilds();
}

void LmComposeProgress::Paint(HDC dc, HRGN region) {
    if (::IsRectEmpty(&m_rect) || (region && !::RectInRegion(region, &m_rect))) return;
    if (!m_clipRegion) return CLmDialog::Paint(dc, region);
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    if (region) {
        POINT origin{};
        ::GetViewportOrgEx(dc, &origin);
        const rz::UniqueRegion moved = LmMovedRegion(region, origin.x, origin.y);
        ::ExtSelectClipRgn(dc, moved.get(), RGN_AND);
    }
    CLmDialog::Paint(dc, region);
    ::RestoreDC(dc, saved);
}

bool LmComposeProgress::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_DESTROY) m_track = m_fill = m_marker = 0;
    return CLmDialog::ProcessMessage(message, wParam, lParam, result);
}

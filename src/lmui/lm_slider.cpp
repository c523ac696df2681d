#include "lmui/lm_slider.h"

#include "lmui/lm_skin_table.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

int LmSlider::ThumbLeft(int left, int width, int thumbWidth, int position) {
    const int span = std::max(0, width - thumbWidth);
    return left + span * position / 100;
}

int LmSlider::PositionAt(int x, int left, int width, int thumbWidth) {
    const int span = width - thumbWidth;
    if (span <= 0) return 0;
    return (x - left) * 100 / span;
}

int LmSlider::ClampThumbLeft(int x, int left, int width, int thumbWidth) {
    return std::clamp(x, left, left + std::max(0, width - thumbWidth));
}

HRESULT LmSlider::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "sliderpos") {
        const int position = std::clamp(std::atoi(value), 0, 100);
        if (position != m_position) {
            m_position = position;
            PlaceThumb();
        }
        return S_OK;
    }
    if (n == "skinbg") return m_skinBg = value, S_OK;
    if (n == "skin") return m_skin = value, S_OK;
    static const struct {
        const char* name;
        int LmSlider::*field;
    } kMargins[] = {
        {"bgleftmargin", &LmSlider::m_bgLeftMargin},
        {"bgrightmargin", &LmSlider::m_bgRightMargin},
        {"bgtopmargin", &LmSlider::m_bgTopMargin},
        {"bgbottommargin", &LmSlider::m_bgBottomMargin},
    };
    for (const auto& m : kMargins)
        if (n == m.name) return this->*m.field = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

int LmSlider::ThumbWidth() const {
    CLmSkinBase* thumb = LmSkinTable::Instance().GetSkin(m_skin);
    return thumb ? int(thumb->GetSkinSize().cx) : kDefaultThumbWidth;
}

void LmSlider::PlaceThumb() {
    const int t = ThumbWidth();
    m_thumb.left = ThumbLeft(m_rect.left, Width(), t, m_position);
    m_thumb.right = m_thumb.left + t;
    m_thumb.top = m_rect.top;
    m_thumb.bottom = m_rect.bottom;
}

LRESULT LmSlider::NotifyHost(UINT code, int oldPosition, int newPosition) {
    HWND host = HostWindow();
    if (!host) return 0;
    const int senderId = ::GetDlgCtrlID(host);
    LmSliderNotify record{{host, UINT_PTR(senderId), code}, m_id, oldPosition, newPosition, 0};
    ::SendMessageW(host, WM_NOTIFY, WPARAM(senderId), reinterpret_cast<LPARAM>(&record));
    return record.result;
}

void LmSlider::MoveThumbTo(int thumbLeft) {
    const int t = ThumbWidth();
    const int oldLeft = m_thumb.left;
    const int oldPosition = PositionAt(oldLeft, m_rect.left, Width(), t);
    const int newPosition = PositionAt(thumbLeft, m_rect.left, Width(), t);
    m_thumb.left = thumbLeft;
    m_thumb.right = thumbLeft + t;
    if (oldPosition == newPosition) return;
    if (NotifyHost(kPositionChanging, oldPosition, newPosition)) {
        m_thumb.left = oldLeft;
        m_thumb.right = oldLeft + t;
        return;
    }
    m_position = newPosition;
}

void LmSlider::OnPress(POINT point) {
    m_flags |= kDragging;
    const int t = ThumbWidth();
    if (::PtInRect(&m_thumb, point)) {
        m_dragOffset = point.x - m_thumb.left;
    } else {
        // The thumb is centred under the cursor and the drag goes on from there.
        m_dragOffset = t / 2;
        MoveThumbTo(ClampThumbLeft(point.x - t / 2, m_rect.left, Width(), t));
    }
    NotifyInvalidate();
}

void LmSlider::OnMove(POINT point) {
    const int wasOver = m_flags & kOverThumb;
    m_flags = ::PtInRect(&m_thumb, point) ? (m_flags | kOverThumb) : (m_flags & ~kOverThumb);
    bool repaint = (m_flags & kOverThumb) != wasOver;
    if (m_flags & kDragging) {
        const int left = ClampThumbLeft(point.x - m_dragOffset, m_rect.left, Width(), ThumbWidth());
        if (left != m_thumb.left) {
            MoveThumbTo(left);
            repaint = true;
        }
    }
    if (repaint) NotifyInvalidate();
}

uint32_t LmSlider::ModifyState(uint32_t add, uint32_t remove) {
    const uint32_t old = CLmWindow::ModifyState(add, remove);
    if (remove == LMS_PUSHED) {
        m_flags &= ~kDragging;
        NotifyInvalidate();
        const int position = m_position;
        if (NotifyHost(kPositionChanged, position, position) == 0) m_position = position;
    }
    return old;
}

void LmSlider::Paint(HDC dc) {
    if (CLmSkinBase* background = LmSkinTable::Instance().GetSkin(m_skinBg)) {
        const RECT inner{m_rect.left + m_bgLeftMargin, m_rect.top + m_bgTopMargin, m_rect.right - m_bgRightMargin,
                         m_rect.bottom - m_bgBottomMargin};
        background->Draw(dc, inner, 0, 255);
    }
    if (CLmSkinBase* thumb = LmSkinTable::Instance().GetSkin(m_skin)) {
        const int index = (m_flags & kDragging) ? 2 : (m_flags & kOverThumb) ? 1 : 0;
        thumb->Draw(dc, m_thumb, index, 255);
    }
}

bool LmSlider::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_PAINT:
            Paint(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_LBUTTONDOWN:
            OnPress(lm::PointOf(lParam));
            return true;
        case WM_MOUSEMOVE:
            OnMove(lm::PointOf(lParam));
            return true;
        case WM_LBUTTONUP:
            return true;
        case WM_MOUSELEAVE:
            m_flags &= ~kOverThumb;
            NotifyInvalidate();
            return true;
        case WM_WINDOWPOSCHANGED:
            CLmWindow::ProcessMessage(message, wParam, lParam, result);
            PlaceThumb();
            return true;
        default:
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    }
}

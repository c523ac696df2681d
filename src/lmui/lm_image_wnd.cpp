#include "lmui/lm_image_wnd.h"

#include "common/gdiplus.h"
#include "common/text.h"
#include "lmui/lm_font_pool.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_values.h"
#include "lmui/lm_window_map.h"

#include <string_view>

namespace {
constexpr size_t kMaxClipParams = 20;
enum ClipType { kClipNone = 0, kClipPie = 1, kClipRect = 2, kClipParallelogram = 3 };
}  // namespace

CLmImageWnd::~CLmImageWnd() { LeaveGroup(); }

void CLmImageWnd::LeaveGroup() {
    if (m_joinedGroup.empty()) return;
    CLmWindowMap::Instance().LeaveGroup(m_joinedGroup, m_handle);
    m_joinedGroup.clear();
}

BOOL CLmImageWnd::Load(const TiXmlElement* element) {
    const BOOL loaded = CLmWindow::Load(element);
    // A control is in at most one group: the one it joined last.
    LeaveGroup();
    if (!m_group.empty()) {
        CLmWindowMap::Instance().JoinGroup(m_group, m_handle);
        m_joinedGroup = m_group;
    }
    return loaded;
}

HRESULT CLmImageWnd::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "skin") return m_skin = value, S_OK;
    if (n == "ico") return m_icon = value, S_OK;
    if (n == "ico_top") return m_iconTop = lm::ParseInt(value), S_OK;
    if (n == "caption") return m_caption = rz::Utf8ToWide(value), S_OK;
    if (n == "caption_top") return m_captionTop = lm::ParseInt(value), S_OK;
    if (n == "group") return m_group = value, S_OK;
    if (n == "mask") return m_mask = value, S_OK;
    if (n == "sub") return m_sub = lm::ParseInt(value), S_OK;
    if (n == "cliptype") return m_clipType = lm::ParseInt(value), S_OK;
    if (n == "clipparam") return m_clipParams = lm::ParseIntList(value, kMaxClipParams), S_OK;
    if (n == "alpha") return m_alpha = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmImageWnd::QuerySize(SIZE& size) {
    CLmWindow::QuerySize(size);
    CLmSkinBase* skin = m_skin.empty() ? nullptr : LmSkinTable::Instance().GetSkin(m_skin);
    if (!skin) return;
    const SIZE skinSize = skin->GetSkinSize();
    if (skinSize.cx) size.cx = ScaleForDpi(skinSize.cx);
    if (skinSize.cy) size.cy = ScaleForDpi(skinSize.cy);
}

int CLmImageWnd::StateIndex() const { return LmStateIndex(*this); }

void CLmImageWnd::PaintImage(HDC dc) {
    CLmSkinBase* skin = m_skin.empty() ? nullptr : LmSkinTable::Instance().GetSkin(m_skin);
    if (!skin) return;
    const BYTE alpha = EffectiveOpacity();
    auto param = [&](size_t i) { return i < m_clipParams.size() ? m_clipParams[i] : 0; };
    const RECT source{0, 0, Width(), Height()};
    if (m_clipType <= kClipNone) return skin->DrawFrame(dc, m_rect, m_sub, m_dpiAware, alpha);
    if (m_clipType == kClipParallelogram) {
        const POINT corners[3] = {{m_rect.left + param(0), m_rect.top + param(1)},
                                  {m_rect.left + param(2), m_rect.top + param(3)},
                                  {m_rect.left + param(4), m_rect.top + param(5)}};
        return skin->DrawToParallelogram(dc, corners, source, alpha);
    }
    Gdiplus::GraphicsPath path;
    const Gdiplus::REAL x = Gdiplus::REAL(m_rect.left + param(0)), y = Gdiplus::REAL(m_rect.top + param(1));
    if (m_clipType == kClipPie)
        path.AddPie(x, y, Gdiplus::REAL(param(2)), Gdiplus::REAL(param(3)), Gdiplus::REAL(param(4)),
                    Gdiplus::REAL(param(5)));
    else if (m_clipType == kClipRect)
        path.AddRectangle(Gdiplus::RectF(x, y, Gdiplus::REAL(param(2)), Gdiplus::REAL(param(3))));
    path.CloseFigure();
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    graphics.SetClip(&path);
    const Gdiplus::REAL factor = (alpha / 255.0f) * (m_alpha / 100.0f);
    Gdiplus::ColorMatrix matrix = {
        {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, factor, 0}, {0, 0, 0, 0, 1}}};
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix);
    skin->DrawToGraphics(&graphics, m_rect, source, &attributes);
}

bool CLmImageWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        PaintImage(reinterpret_cast<HDC>(wParam));
        return true;
    }
    if (message == lm::kMsgQuerySize) {
        if (lParam) QuerySize(*reinterpret_cast<SIZE*>(lParam));
        CLmSkinBase* skin = m_skin.empty() ? nullptr : LmSkinTable::Instance().GetSkin(m_skin);
        result = skin ? 1 : 0;
        return true;
    }
    return CLmWindow::ProcessMessage(message, wParam, lParam, result);
}

void CLmImageBtnWnd::PaintButton(HDC dc) {
    LmTextDcState state(dc);
    PrepareTextDc(state, dc);
    const BYTE alpha = EffectiveOpacity();
    const bool checked = (m_state & LMS_CHECKED) != 0;
    if (CLmSkinBase* background = m_skin.empty() ? nullptr : LmSkinTable::Instance().GetSkin(m_skin)) {
        int index = StateIndex();
        if (!m_group.empty() && CLmWindowMap::Instance().IsAnyChecked(m_group))
            index = (checked || (m_state & LMS_PUSHED)) ? 2 : (m_state & LMS_HOVER) ? 1 : 0;
        background->DrawFrame(dc, m_rect, index, m_dpiAware, alpha);
    }
    if (CLmSkinBase* icon = m_icon.empty() ? nullptr : LmSkinTable::Instance().GetSkin(m_icon)) {
        const SIZE size = icon->GetSkinSize();
        const int x = m_rect.left + (Width() - size.cx) / 2;
        const int y = m_iconTop >= 1 ? m_rect.top + m_iconTop : m_rect.top + (Height() - size.cy) / 2;
        icon->DrawFrame(dc, RECT{x, y, x + size.cx, y + size.cy}, 0, m_dpiAware, alpha);
        if (!(m_state & LMS_HOVER) && !checked && !m_mask.empty())
            if (CLmSkinBase* mask = LmSkinTable::Instance().GetSkin(m_mask))
                mask->DrawFrame(dc, m_rect, 0, m_dpiAware, alpha);
    }
    if (!m_caption.empty()) {
        SIZE text{};
        ::GetTextExtentPoint32W(dc, m_caption.c_str(), int(m_caption.size()), &text);
        RECT rect = m_rect;
        rect.top += m_captionTop;
        rect.bottom = rect.top + text.cy;
        if (text.cx > Width()) {
            const int extra = (text.cx - Width() + 1) / 2;
            rect.left -= extra;
            rect.right += extra;
        }
        LmFontPool::Instance().DrawTextAdjusted(dc, m_caption.c_str(), int(m_caption.size()), rect);
    }
}

bool CLmImageBtnWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_PAINT) {
        PaintButton(reinterpret_cast<HDC>(wParam));
        return true;
    }
    if (message == WM_LBUTTONUP) {
        if (!m_group.empty()) {
            if (m_state & LMS_CHECKED)
                ModifyState(0, LMS_CHECKED);
            else
                CLmWindowMap::Instance().Select(m_handle, m_group);
        }
        return true;
    }
    return CLmImageWnd::ProcessMessage(message, wParam, lParam, result);
}

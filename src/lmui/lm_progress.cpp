#include "lmui/lm_progress.h"

#include "common/handle.h"
#include "common/text.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_style.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {
constexpr COLORREF kFrameColour = RGB(0x70, 0x70, 0x70);
constexpr COLORREF kBarColour = RGB(66, 97, 144);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kCorner = 2;
constexpr int kInset = 2;
constexpr int kBlockWidth = 30;
constexpr int kBlockStep = 10;
constexpr UINT kPercentFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

void DrawPercent(HDC dc, const std::wstring& text, RECT rect) {
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), int(text.size()), &rect, kPercentFormat);
    ::SetBkMode(dc, oldMode);
}
}  // namespace

HRESULT CLmProgress::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "bgskin") return m_bgSkin = value, S_OK;
    if (n == "posskin") return m_posSkin = value, S_OK;
    static const struct {
        const char* name;
        int CLmProgress::*field;
    } kFields[] = {
        {"skinposx", &CLmProgress::m_skinPosX},
        {"min", &CLmProgress::m_min},
        {"max", &CLmProgress::m_max},
        {"value", &CLmProgress::m_value},
        {"showpercent", &CLmProgress::m_showPercent},
        {"progressbar", &CLmProgress::m_indeterminate},
    };
    for (const auto& f : kFields)
        if (n == f.name) return this->*f.field = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

int CLmProgress::Percent(int min, int max, int value) {
    if (max <= min) return 0;
    return int((int64_t(value) - min) * 100 / (int64_t(max) - min));
}

int CLmProgress::BarWidth(int min, int max, int value, int width) {
    if (max <= min) return 0;
    return int(int64_t(width) * (int64_t(value) - min) / (int64_t(max) - min));
}

bool CLmProgress::NormaliseRange() {
    if (m_max == m_min) return false;
    if (m_max < m_min) std::swap(m_min, m_max);
    m_value = std::clamp(m_value, m_min, m_max);
    return true;
}

std::wstring CLmProgress::PercentText(int percent) const { return rz::Format(L"%d%%", percent); }

void CLmProgress::StepMarquee(RECT& block, int& origin, int& restart, const RECT& control) {
    auto begin = [&] {
        block = control;
        ::InflateRect(&block, -kInset, -kInset);
        block.right = block.left;
        origin = block.left;
    };
    if (restart) {
        restart = 0;
        begin();
    }
    if (block.right < origin + kBlockWidth) {
        block.right += kBlockStep;
    } else if (block.right >= control.right) {
        block.right = control.right;
        block.left += kBlockStep;
        if (block.left >= control.right) begin();
    } else {
        // The block slides, and stops at the control's right edge.
        block.left += kBlockStep;
        block.right = std::min(block.right + kBlockStep, control.right);
    }
}

void CLmProgress::Paint(HDC dc, std::optional<int> barInset) {
    const BYTE alpha = EffectiveOpacity();
    LmTextDcState text(dc);
    PrepareTextDc(text, dc);
    rz::UniquePen pen(::CreatePen(PS_SOLID, 1, kFrameColour));
    {
        rz::SelectedObject selectedPen(dc, pen.get());
        if (CLmSkinBase* track = LmSkinTable::Instance().GetSkin(m_bgSkin))
            track->Draw(dc, m_rect, 0, alpha);
        else
            LmGdiRoundRect(dc, m_rect, kCorner, kCorner);
    }
    const bool ranged = NormaliseRange();
    const int percent = ranged ? Percent(m_min, m_max, m_value) : 0;
    const std::wstring label = m_showPercent ? PercentText(percent) : std::wstring();
    if (m_showPercent) DrawPercent(dc, label, m_rect);
    auto barRight = [&](const RECT& bar) {
        return LONG(bar.left + (ranged ? BarWidth(m_min, m_max, m_value, bar.right - bar.left) : 0));
    };
    RECT bar = m_rect;
    {
        rz::SelectedObject selectedPen(dc, pen.get());
        CLmSkinBase* barSkin = m_indeterminate ? nullptr : LmSkinTable::Instance().GetSkin(m_posSkin);
        if (m_indeterminate) {
            StepMarquee(m_marquee, m_origin, m_restart, m_rect);
            bar = m_marquee;
            LmGdiRoundRect(dc, bar, kCorner, kCorner);
            LmGdiFillSolidRect(dc, bar, kBarColour);
        } else if (barSkin) {
            const int h = barSkin->GetSkinSize().cy;
            const int inset = barInset.value_or(std::min(m_skinPosX, Width() / 2));
            const int vertical = (Height() - h) / 2;
            bar = RECT{m_rect.left + inset, m_rect.top + vertical, m_rect.right - inset, m_rect.bottom - vertical};
            bar.right = barRight(bar);
            barSkin->Draw(dc, bar, 0, alpha);
        } else {
            const int inset = barInset.value_or(kInset);
            bar = RECT{m_rect.left + inset, m_rect.top + kInset, m_rect.right - inset, m_rect.bottom - kInset};
            bar.right = barRight(bar);
            LmGdiRoundRect(dc, bar, kCorner, kCorner);
            LmGdiFillSolidRect(dc, bar, kBarColour);
        }
    }
    if (!m_showPercent) return;
    // The part of the text over the bar, in the background colour; the caller's clip region is
    // narrowed, not replaced, and restored.
    const COLORREF background = m_crBg != CLR_INVALID ? m_crBg : (Style().crBg != CLR_INVALID ? Style().crBg : kWhite);
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
    ::SetTextColor(dc, background);
    DrawPercent(dc, label, m_rect);
    ::RestoreDC(dc, saved);
}

bool CLmProgress::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_PAINT:
            Paint(reinterpret_cast<HDC>(wParam), std::nullopt);
            return true;
        case lm::kMsgQuerySize:
            CLmWindow::ProcessMessage(message, wParam, lParam, result);
            if (CLmSkinBase* track = LmSkinTable::Instance().GetSkin(m_bgSkin); track && lParam)
                reinterpret_cast<SIZE*>(lParam)->cy = track->GetSkinSize().cy;
            result = 1;
            return true;
        default:
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    }
}

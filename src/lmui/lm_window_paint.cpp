// Painting of the window base: transform, background, text and text measuring.
#include "common/gdiplus.h"
#include "common/handle.h"
#include "common/lazy_library.h"
#include "lmui/lm_font_pool.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_style_pool.h"
#include "lmui/lm_window.h"

#include <commctrl.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {
using DrawShadowTextFn = int(WINAPI*)(HDC, LPCWSTR, UINT, RECT*, DWORD, COLORREF, COLORREF, int, int);

// Declared by the common controls but in no import library: taken from the loaded library.
DrawShadowTextFn ShadowTextFunction() {
    static const auto function = rz::SystemLibraryProcAs<DrawShadowTextFn>(L"comctl32.dll", "DrawShadowText");
    return function;
}

bool HasYaHeiCorrection(const LmStyle& style) {
    return LmFontPool::Instance().IsYaHeiFace() && style.yaheiResizeDisable != 1;
}

Gdiplus::Color WithAlpha(COLORREF colour, int alpha) {
    return Gdiplus::Color(BYTE(std::clamp(alpha, 0, 255)), GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
}  // namespace

int LmDrawShadowText(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format, COLORREF colour,
                     COLORREF shadow) {
    const auto draw = ShadowTextFunction();
    return draw && length > 0 ? draw(dc, text, UINT(length), rect, format, colour, shadow, 2, 2) : 0;
}

LmTextDcState::~LmTextDcState() {
    if (!m_selected) return;
    if (m_oldFont) ::SelectObject(m_dc, m_oldFont);
    ::SetTextColor(m_dc, m_oldText);
    ::SetBkColor(m_dc, m_oldBackground);
    ::SetBkMode(m_dc, m_oldMode);
}

void LmTextDcState::Select(HFONT font, COLORREF text, COLORREF background, bool transparent) {
    if (!m_selected) {
        m_selected = true;
        m_oldText = ::GetTextColor(m_dc);
        m_oldBackground = ::GetBkColor(m_dc);
        m_oldMode = ::GetBkMode(m_dc);
    }
    if (font) {
        HFONT old = static_cast<HFONT>(::SelectObject(m_dc, font));
        if (!m_oldFont) m_oldFont = old;
    }
    if (text != CLR_INVALID) ::SetTextColor(m_dc, text);
    if (background != CLR_INVALID) ::SetBkColor(m_dc, background);
    if (transparent) ::SetBkMode(m_dc, TRANSPARENT);
}

HFONT CLmWindow::ResolveFont() const {
    const LmStyle& style = Style();
    const bool hovering = (m_state & LMS_HOVER) != 0;
    if (hovering && !style.hoverFont) {
        for (const CLmWindow* p = Parent(); p; p = p->Parent())
            if (WORD f = p->Style().hoverFont) return LmFontPool::Instance().GetFont(f, m_dpiAware);
    }
    for (const CLmWindow* w = this; w; w = w->Parent()) {
        if (w->m_fontId) return LmFontPool::Instance().GetFont(w->m_fontId, m_dpiAware);
        if (WORD f = w->Style().font) return LmFontPool::Instance().GetFont(f, m_dpiAware);
    }
    return LmFontPool::Instance().GetFont(0, m_dpiAware);
}

void CLmWindow::PrepareTextDc(LmTextDcState& state, HDC) const {
    const LmStyle& style = Style();
    HFONT font = ResolveFont();
    COLORREF text = m_crText != CLR_INVALID ? m_crText : style.crText;
    bool pushedColour = false;
    if (IsDisabled(true)) {
        if (style.crDisabled != CLR_INVALID) text = style.crDisabled;
    } else {
        if (m_state & LMS_PUSHED) {
            if (style.pushFont) font = LmFontPool::Instance().GetFont(style.pushFont, m_dpiAware);
            if (style.crPush != CLR_INVALID) text = style.crPush, pushedColour = true;
        }
        if ((m_state & LMS_HOVER) && !pushedColour) {
            if (style.hoverFont) font = LmFontPool::Instance().GetFont(style.hoverFont, m_dpiAware);
            if (style.crHover != CLR_INVALID) text = style.crHover;
        }
    }
    const COLORREF background = m_crBg != CLR_INVALID ? m_crBg : style.crBg;
    state.Select(font, text, background, !style.skin.empty());
}

void CLmWindow::DrawTextIn(HDC dc, RECT rect, bool correctFace) const {
    if (m_text.empty()) return;
    const LmStyle& style = Style();
    LmTextDcState state(dc);
    PrepareTextDc(state, dc);
    const UINT mode = (m_textMode == 0 || m_forceUpdateStyle) ? style.textMode : m_textMode;
    if (correctFace && HasYaHeiCorrection(style)) {
        HFONT current = static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
        const int k = LmFontPool::Instance().FontHeightDelta(current, m_dpiAware);
        if (mode & DT_BOTTOM)
            ::OffsetRect(&rect, 0, -(2 * k + 2));
        else if (!(mode & DT_VCENTER))
            ::OffsetRect(&rect, 0, -(3 * k + 3));
        if (m_autoFixTextRect) {
            LOGFONTW lf{};
            ::GetObjectW(current, sizeof(lf), &lf);
            const int least = std::abs(lf.lfHeight) + 3 * k + 4;
            if (rect.bottom - rect.top < least) rect.bottom = rect.top + least;
        }
    }
    const uint8_t opacity = EffectiveOpacity();
    if (!style.gdiplus && (opacity == 0 || opacity == 255)) {
        bool drawn = false;
        if (style.shadow)
            if (auto shadowText = ShadowTextFunction())
                drawn = shadowText(dc, m_text.c_str(), UINT(m_text.size()), &rect, mode, ::GetTextColor(dc),
                                   style.crShadow, 2, 2) > 0;
        if (!drawn) ::DrawTextW(dc, m_text.c_str(), int(m_text.size()), &rect, mode);
        return;
    }
    Gdiplus::Graphics graphics(dc);
    std::unique_ptr<Gdiplus::Font> font;
    HFONT hfont = static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
    if (Gdiplus::FontFamily* family = LmFontPool::Instance().PrivateFamily()) {
        LOGFONTW lf{};
        ::GetObjectW(hfont, sizeof(lf), &lf);
        font = std::make_unique<Gdiplus::Font>(family, Gdiplus::REAL(std::abs(lf.lfHeight)),
                                               lf.lfWeight >= FW_BOLD ? Gdiplus::FontStyleBold : 0, Gdiplus::UnitPixel);
    } else {
        font = std::make_unique<Gdiplus::Font>(dc, hfont);
    }
    int alpha = m_alphaText != -1 ? m_alphaText : style.alphaText;
    if (alpha >= 255) alpha = 254;
    Gdiplus::SolidBrush brush(WithAlpha(::GetTextColor(dc), alpha * opacity / 255));
    Gdiplus::StringFormat format;
    if (mode & DT_CENTER) format.SetAlignment(Gdiplus::StringAlignmentCenter);
    if (mode & DT_VCENTER) format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const UINT extra = style.textModeEx;
    if (extra & DT_SINGLELINE) format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsLineLimit);
    if (extra & DT_RIGHT) format.SetAlignment(Gdiplus::StringAlignmentFar);
    if (extra & DT_CENTER) format.SetAlignment(Gdiplus::StringAlignmentCenter);
    if (extra & DT_VCENTER) format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    if (extra & DT_BOTTOM) format.SetLineAlignment(Gdiplus::StringAlignmentFar);
    if (mode & DT_END_ELLIPSIS) format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    if (mode & DT_WORD_ELLIPSIS) format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
    if (mode & DT_PATH_ELLIPSIS) format.SetTrimming(Gdiplus::StringTrimmingEllipsisPath);
    graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(style.textRenderingHint));
    const Gdiplus::RectF box(Gdiplus::REAL(rect.left), Gdiplus::REAL(rect.top), Gdiplus::REAL(rect.right - rect.left),
                             Gdiplus::REAL(rect.bottom - rect.top));
    graphics.DrawString(m_text.c_str(), INT(m_text.size()), font.get(), box, &format, &brush);
}

SIZE CLmWindow::MeasureText(const SIZE* given) const {
    const LmStyle& style = Style();
    RECT rect{0, 0, Width(), Height()};
    if (given) rect.right = given->cx, rect.bottom = given->cy;
    ::InflateRect(&rect, -style.xMargin, -style.yMargin);
    const UINT mode = (m_textMode == 0 || m_forceUpdateStyle) ? style.textMode : m_textMode;
    if (mode & DT_WORDBREAK) rect.bottom = 0x7FFF;
    SIZE measured{0, 0};
    if (!m_text.empty()) {
        rz::WindowDc screen(nullptr);
        rz::UniqueDc dc(::CreateCompatibleDC(screen.get()));
        rz::SelectedObject font(dc.get(), ResolveFont());
        if (!style.gdiplusCalcText) {
            RECT calc = rect;
            ::DrawTextW(dc.get(), m_text.c_str(), int(m_text.size()), &calc, (mode & ~0xFu) | DT_CALCRECT);
            measured = SIZE{calc.right - calc.left, calc.bottom - calc.top};
        } else {
            Gdiplus::Graphics graphics(dc.get());
            Gdiplus::Font gdiFont(dc.get(), static_cast<HFONT>(::GetCurrentObject(dc.get(), OBJ_FONT)));
            SIZE box{Width(), Height()};
            if (const CLmWindow* parent = Parent()) box = SIZE{parent->Width(), parent->Height()};
            const Gdiplus::RectF layout(0, 0, Gdiplus::REAL(std::max<LONG>(0, box.cx)),
                                        Gdiplus::REAL(std::max<LONG>(0, box.cy)));
            Gdiplus::RectF bounds;
            graphics.MeasureString(m_text.c_str(), INT(m_text.size()), &gdiFont, layout, &bounds);
            measured = SIZE{LONG(std::ceil(bounds.Width)), LONG(std::ceil(bounds.Height))};
        }
    }
    return SIZE{measured.cx + 2 * style.xMargin, measured.cy + 2 * style.yMargin};
}

COLORREF CLmWindow::ResolveBackgroundColour() const {
    const LmStyle& style = Style();
    COLORREF colour = m_crBg != CLR_INVALID ? m_crBg : style.crBg;
    if ((m_state & LMS_HOVER) && style.crBgHover != CLR_INVALID) colour = style.crBgHover;
    if ((m_state & LMS_PUSHED) && style.crBgPush != CLR_INVALID) colour = style.crBgPush;
    return colour;
}

void CLmWindow::FillBackground(HDC dc, const RECT& rect, COLORREF colour) const {
    if (colour == CLR_INVALID) return;
    const LmStyle& style = Style();
    if (style.bgGdiplus) {
        Gdiplus::Graphics graphics(dc);
        Gdiplus::SolidBrush brush(WithAlpha(colour, EffectiveOpacity() * style.alphaBg / 255));
        graphics.FillRectangle(&brush,
                               Gdiplus::Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    } else {
        LmGdiFillSolidRect(dc, rect, colour);
    }
}

void CLmWindow::DrawBackground(HDC dc) {
    if (m_border) ::FrameRect(dc, &m_rect, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    const LmStyle& style = Style();
    if (!style.skin.empty()) {
        if (CLmSkinBase* skin = LmSkinTable::Instance().GetSkin(style.skin)) {
            int index = int(m_state);
            if (m_correctDrawBg) index = LmStateIndex(*this);
            skin->DrawFrame(dc, m_rect, index, m_dpiAware, EffectiveOpacity());
        }
        return;
    }
    FillBackground(dc, m_rect, ResolveBackgroundColour());
}

void CLmWindow::DrawOpaqueBackground(HDC dc) {
    const LmStyle& style = Style();
    if (!style.skin.empty()) {
        if (CLmSkinBase* skin = LmSkinTable::Instance().GetSkin(style.skin))
            skin->DrawFrame(dc, m_rect, int(m_state), m_dpiAware, 255);
        return;
    }
    FillBackground(dc, m_rect, ResolveBackgroundColour());
}

bool CLmWindow::HasActiveTransform() const {
    return ((m_animationRunning || m_keepFinalState) && !m_own.matrix.IsIdentity()) || !m_inheritedMatrix.IsIdentity();
}

LmMatrix CLmWindow::CombinedTransform() const {
    LmMatrix matrix = m_inheritedMatrix;
    if (m_animationRunning || m_keepFinalState) matrix = m_own.matrix * matrix;
    return matrix;
}

bool CLmWindow::ApplyWorldTransform(HDC dc, XFORM& saved, int& savedMode) const {
    if (!HasActiveTransform()) return false;
    savedMode = ::SetGraphicsMode(dc, GM_ADVANCED);
    ::GetWorldTransform(dc, &saved);
    const float l = float(m_rect.left), t = float(m_rect.top);
    const LmMatrix local = LmMatrix::Translate(-l, -t) * CombinedTransform() * LmMatrix::Translate(l, t);
    const XFORM x = local.ToXform();
    ::ModifyWorldTransform(dc, &x, MWT_LEFTMULTIPLY);
    return true;
}

void CLmWindow::RestoreWorldTransform(HDC dc, const XFORM& saved, int savedMode) const {
    ::SetWorldTransform(dc, &saved);
    if (savedMode && savedMode != GM_ADVANCED) ::SetGraphicsMode(dc, savedMode);
}

void CLmWindow::PaintThroughHook(HDC dc) {
    if (m_paintHook && m_paintHook->OnPaint(this, dc, true)) return;
    Send(WM_PAINT, reinterpret_cast<WPARAM>(dc));
    if (m_paintHook) m_paintHook->OnPaint(this, dc, false);
}

void CLmWindow::Paint(HDC dc, HRGN region) {
    if (region && !::RectInRegion(region, &m_rect)) return;
    XFORM saved{};
    int savedMode = 0;
    const bool transformed = ApplyWorldTransform(dc, saved, savedMode);
    DrawBackground(dc);
    PaintThroughHook(dc);
    if (transformed) RestoreWorldTransform(dc, saved, savedMode);
}

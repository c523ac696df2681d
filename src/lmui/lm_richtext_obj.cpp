#include "lmui/lm_richtext_obj.h"

#include "common/text.h"
#include "lmui/lm_dpi_scale.h"
#include "lmui/lm_style_pool.h"
#include "lmui/lm_values.h"

#include <tinyxml.h>

#include <cmath>
#include <string_view>

HRESULT CLmRichtextObj::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmRichtextObjBase::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "class") return m_className = value, S_OK;
    if (n == "adjust") return m_adjust = lm::ParseInt(value), S_OK;
    if (n == "tip") return m_toolTip = rz::Utf8ToWide(value), S_OK;
    return E_FAIL;
}

BOOL CLmRichtextObj::LoadFromXml(const TiXmlElement* element) {
    if (!CLmRichtextObjBase::LoadFromXml(element)) return FALSE;
    m_text = rz::Utf8ToWide(element->GetText() ? element->GetText() : "");
    return TRUE;
}

CLmRichAtomObj* CLmRichtextObj::HitTest(float x, float y) {
    for (const auto& piece : m_pieces)
        if (piece->HitTest(x, y)) return this;
    return nullptr;
}

LmStyle& CLmRichtextObj::GetStyle() const { return LmStylePool::Instance().GetStyle(m_className); }

bool CLmRichtextObj::HasStateLook() const {
    const LmStyle& style = GetStyle();
    auto differs = [](COLORREF normal, COLORREF hover) {
        return normal != CLR_INVALID && hover != CLR_INVALID && normal != hover;
    };
    return differs(style.crText, style.crHover) || (style.font && style.hoverFont && style.font != style.hoverFont) ||
           differs(style.crBg, style.crBgHover);
}

RECT CLmRichtextObj::GetIntRect() const {
    RECT all{};
    for (const auto& piece : m_pieces) {
        const RECT rect = piece->GetIntRect();
        ::UnionRect(&all, &all, &rect);
    }
    return all;
}

void CLmRichtextObj::SetText(std::wstring text) {
    m_text = std::move(text);
    m_pieces.clear();
    RequestLayout();
}

void CLmRichtextObj::Draw(HDC dc, HRGN region) {
    if (m_pieces.empty()) return;
    LmRichTextGraphicsPtr graphics = CreateGraphics(dc);
    for (const auto& piece : m_pieces)
        if (piece->IsVisibleIn(region)) piece->Draw(*graphics);
}

void CLmRichtextObj::AddPiece(int count, LmRectF rect) {
    const bool scaling = m_dpiAware && LmDpiScale::Instance().IsScalingOn();
    const float adjust = float(scaling ? LmDpiScale::Instance().ScaleLength(m_adjust) : m_adjust);
    rect.top += adjust;
    rect.bottom += adjust;
    auto piece = std::make_unique<CLmRichTextSubTextObj>(std::wstring(m_cut, size_t(count)), rect);
    piece->Attach(this, m_container, m_dpiAware);
    m_pieces.push_back(std::move(piece));
    m_cut += count;
}

void CLmRichtextObj::Layout(HDC dc, LmRichLayoutPen& pen, const LmRectF& bounds) {
    m_pieces.clear();
    LmRichTextGraphicsPtr graphics = CreateGraphics(dc);
    const float h = GetLineHeight();
    auto nextLine = [&] {
        pen.y += h;
        pen.x = bounds.left;
    };
    if (!GetStyle().gdiplus) {
        pen.x = std::ceil(pen.x);
        if (pen.x >= bounds.right) nextLine();
    }
    m_cut = m_text.c_str();
    int rest = int(m_text.size());
    auto rectFor = [&](int n) {
        LmRectF rect{pen.x, pen.y, bounds.right, pen.y + h};
        graphics->CalcTextRect(m_cut, n, rect);
        return rect;
    };
    while (rest > 0) {
        int n = rest;
        LmRectF rect = rectFor(n);
        if (rect.right > bounds.right) {
            n = LmRichLongestFit(rest, [&](int k) { return rectFor(k).right <= bounds.right; });
            if (n == 0) {
                rect = rectFor(1);
                // At the start of a line the character is placed whatever its width, so the text ends.
                if (rect.Width() >= bounds.Width() || pen.x <= bounds.left) {
                    rect.right = bounds.right;
                    AddPiece(1, rect);
                    --rest;
                }
                nextLine();
                continue;
            }
            rect = rectFor(n);
        }
        AddPiece(n, rect);
        rest -= n;
        if (rect.right < bounds.right) {
            pen.x += rect.Width();
        } else {
            nextLine();
        }
    }
    m_cut = nullptr;
}

// The base of every object and laid-out piece of the second rich text control: a float rectangle
// in the container's coordinates, a parent object and the control that holds it.
#pragma once

#include "lmui/lm_object.h"
#include "lmui/lm_richtext_container_wnd.h"

#include <string>

class LmStyle;

class CLmRichAtomObj : public CLmObject {
public:
    const char* GetObjectClass() const override { return "richatom"; }

    [[nodiscard]] const LmRectF& GetRect() const { return m_rect; }
    void SetRect(const LmRectF& rect) { m_rect = rect; }
    [[nodiscard]] HWND GetHwnd() const { return m_container ? m_container->GetHwnd() : nullptr; }
    void Invalidate() { InvalidateRect(m_rect); }
    void InvalidateRect(const LmRectF& rect) {
        if (m_container) m_container->InvalidateRectF(rect);
    }
    // Itself when left <= x < right and top <= y < bottom.
    [[nodiscard]] virtual CLmRichAtomObj* HitTest(float x, float y);
    // The parent's, else the default style.
    [[nodiscard]] virtual LmStyle& GetStyle() const;
    [[nodiscard]] virtual uint32_t GetState() const { return m_parent ? m_parent->GetState() : 0; }
    [[nodiscard]] float GetLineHeight() const { return m_container ? m_container->GetLineHeight() : 0; }
    [[nodiscard]] virtual bool HasStateLook() const { return m_parent && m_parent->HasStateLook(); }
    // Whether the rectangle, each edge rounded up, meets the region.
    [[nodiscard]] bool IsVisibleIn(HRGN region) const;
    // Each edge truncated.
    [[nodiscard]] virtual RECT GetIntRect() const;
    [[nodiscard]] const std::wstring& GetToolTip() const { return m_toolTip; }
    void RequestLayout() {
        if (m_container) m_container->RequestLayout();
    }
    // A drawing object of this object's style and state.
    [[nodiscard]] LmRichTextGraphicsPtr CreateGraphics(HDC dc) const;

    void Attach(CLmRichAtomObj* parent, ILmRichtextContainerWnd* container, BOOL dpiAware) {
        m_parent = parent;
        m_container = container;
        m_dpiAware = dpiAware;
    }

protected:
    LmRectF m_rect;
    CLmRichAtomObj* m_parent = nullptr;
    ILmRichtextContainerWnd* m_container = nullptr;
    BOOL m_dpiAware = FALSE;
    std::wstring m_toolTip;
};

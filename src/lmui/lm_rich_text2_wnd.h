// The second rich text control ("richtext2"): its XML children become text, break and offset
// objects once, are laid out into one-line pieces when its rectangle changes, hit-tested for
// hover and click, and drawn through the GDI or GDI+ drawing object that each text's style asks for.
#pragma once

#include "lmui/lm_richtext_container_wnd.h"
#include "lmui/lm_richtext_obj_base.h"
#include "lmui/lm_window.h"

#include <memory>
#include <vector>

class CLmRichText2Wnd : public CLmWindow, public ILmRichtextContainerWnd {
public:
    CLmRichText2Wnd();
    ~CLmRichText2Wnd() override;

    const char* GetObjectClass() const override { return "richtext2"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    const wchar_t* GetToolTip() override;
    void OnSetCursor() override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // ILmRichtextContainerWnd
    HWND GetHwnd() override { return HostWindow(); }
    void InvalidateAll() override { NotifyInvalidate(); }
    void InvalidateRectF(const LmRectF& rect) override;
    float GetLineHeight() override;
    void RequestLayout() override { m_needsLayout = true; }
    void SetToolTip(const wchar_t* text) override;

    [[nodiscard]] const std::vector<std::unique_ptr<CLmRichtextObjBase>>& Objects() const { return m_objects; }
    [[nodiscard]] bool NeedsLayout() const { return m_needsLayout; }
    [[nodiscard]] float ContentWidth() const { return m_contentWidth; }
    [[nodiscard]] float ContentHeight() const { return m_contentHeight; }
    [[nodiscard]] CLmRichtextObjBase* Hovered() const { return m_hovered; }

private:
    void DeleteObjects();
    void Layout(HDC dc);
    void Paint(HDC dc);
    [[nodiscard]] CLmRichtextObjBase* HitObject(POINT point) const;
    // Sends a notification of `object`; false when this control or its objects went away during it.
    [[nodiscard]] bool NotifyObject(CLmRichtextObjBase* object, UINT code);
    void OnMouseMove(POINT point);
    void OnMouseLeave();
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);

    const LmStyle* m_styleInUse = nullptr;
    bool m_needsLayout = true;
    int m_checkDcViewOrg = 0;
    int m_checkDcWinOrg = 0;
    int m_broadcastState = 0;
    CLmRichtextObjBase* m_pressed = nullptr;
    CLmRichtextObjBase* m_hovered = nullptr;
    float m_contentWidth = 0;
    float m_contentHeight = 0;
    std::vector<std::unique_ptr<CLmRichtextObjBase>> m_objects;
    // Counts the deletions of the objects, so that a handler sees them go during a send.
    uint64_t m_generation = 0;
};

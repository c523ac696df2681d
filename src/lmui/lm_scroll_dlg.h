// A panel whose children are stacked vertically and scrolled together ("scrolldlg"), with a
// scroll bar of its own as its last child.
#pragma once

#include "lmui/lm_dialog.h"

class CLmScrollBar;

class CLMScrollDlg : public CLmDialog {
public:
    const char* GetObjectClass() const override { return "scrolldlg"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    uint32_t HitTest(int x, int y, BOOL deep) override;
    void Paint(HDC dc, HRGN region) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void RepositionChild(CLmWindow* child) override;

    virtual int ForwardWheel(CLmWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void SetScrollPos(int position, bool relayout);
    virtual void ScrollTo(int y, bool relayout);
    virtual void ScrollBy(int dy);
    virtual void Relayout(bool force);
    virtual uint32_t HitTestChild(int x, int y, int flag);

    [[nodiscard]] CLmScrollBar* ScrollBar() const { return m_scrollBar; }
    [[nodiscard]] const RECT& ContentRect() const { return m_content; }

private:
    void LayOut(int dy, bool force);
    LRESULT OnWheel(WPARAM wParam);
    void PaintDialog(HDC dc);

    HRGN m_updateRegion = nullptr;
    int m_contentHeight = 0;
    RECT m_content{};
    CLmScrollBar* m_scrollBar = nullptr;
};

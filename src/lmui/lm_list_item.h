// One row of a list ("listitem"): a panel of fixed height whose children are laid out inside the
// row, in row coordinates. The row tracks the mouse over its children, gives them hover and press
// states, opens their links and reports events on them.
#pragma once

#include "lmui/lm_dialog.h"

class CLmListItem : public CLmDialog {
public:
    enum Event {
        kChildMove = 101,
        kChildPress = 102,
        kChildClick = 103,
        kChildRightPress = 104,
        kChildRightClick = 105,
        kChildLeave = 106,
        kChildDoubleClick = 107,
    };

    const char* GetObjectClass() const override { return "listitem"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    const wchar_t* GetToolTip() override;
    void OnSetCursor() override;
    uint32_t HitTest(int x, int y, BOOL deep) override { return CLmWindow::HitTest(x, y, deep); }
    void Paint(HDC dc, HRGN region) override;
    void DrawBackground(HDC dc) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    virtual void PaintDirect(HDC dc, HRGN region);
    virtual void PaintBuffered(HDC dc, HRGN region);
    virtual uint32_t HitTestChild(int x, int y, int flag);

    [[nodiscard]] int RowHeight() const { return m_height; }
    [[nodiscard]] int ViewVisible() const { return m_viewVisible; }
    [[nodiscard]] bool IsDirty() const { return m_dirty != 0; }

protected:
    RECT InnerRect() const override;

private:
    void Report(int event, CLmWindow* child);
    void SetChildState(CLmWindow* child, uint32_t bit, bool on);
    void OnMouseMove(WPARAM wParam, POINT point);
    void OnMouseLeave();
    void OnLButtonUp(WPARAM wParam, POINT point);
    void OnItemMessage(UINT message, WPARAM wParam, POINT point);
    [[nodiscard]] POINT ToRow(LPARAM lParam) const;
    void PaintContent(HDC dc, HRGN rowRegion);

    int m_height = 0;
    int m_dirty = 1;
    int m_viewVisible = 0;
    uint32_t m_hovered = 0;
    uint32_t m_pressed = 0;
    uint32_t m_rightPressed = 0;
    uint32_t m_itemTarget = 0;
};

// A vertical list of rows ("listwnd") with its own scroll bar, per-row hover and press states and
// notifications to the host. Rows are laid out one under another at the list's width and painted
// through an off-screen bitmap in list coordinates. The rows' container is the list's message
// window, so whatever they send their host passes through the list first.
#pragma once

#include "lmui/lm_dialog.h"
#include "lmui/lm_msg_wnd.h"

#include <memory>
#include <string>
#include <vector>

class LmScrollBarCore;

class CLmListWnd : public CLmDialog, public IProcessMsgBack {
public:
    // List events of rows (and, second, of the scroll bar).
    enum Event {
        kEnter = 21,
        kPress = 22,
        kClick = 23,
        kRightPress = 24,
        kRightClick = 25,
        kLeave = 26,
        kDoubleClick = 27,
    };

    CLmListWnd();
    ~CLmListWnd() override;

    const char* GetObjectClass() const override { return "listwnd"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    const wchar_t* GetToolTip() override;
    void OnSetCursor() override;
    void SetAnimationTimeline(IContainer* container) override;
    uint32_t HitTest(int x, int y, BOOL deep) override { return CLmWindow::HitTest(x, y, deep); }
    void Paint(HDC dc, HRGN region) override;
    void DrawBackground(HDC dc) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void RepositionChild(CLmWindow* child) override;
    void LoadChildren(const TiXmlElement* first) override;

    virtual int ForwardWheel(CLmWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual int SortItems(const std::vector<int>& order);
    virtual void SetScrollPos(int position, bool relayout);
    virtual int EnsureItemVisible(int index);
    virtual void ScrollTo(int y, bool relayout);
    virtual void ScrollBy(int dy);
    virtual void Relayout(bool force);
    virtual CLmWindow* CreateChild(const char* tag);
    [[nodiscard]] virtual SIZE GetContentSize();
    virtual uint32_t HitTestChild(int x, int y, int flag);
    virtual void LayoutItems(int dy, bool force);

    int AddItem(const TiXmlElement* element);
    [[nodiscard]] CLmWindow* GetItem(int index) const;
    [[nodiscard]] int IndexOfItem(uint32_t handle) const;
    [[nodiscard]] LmScrollBarCore* ScrollBar() const { return m_scrollBar.get(); }
    [[nodiscard]] const RECT& ContentRect() const { return m_content; }
    [[nodiscard]] uint32_t HoveredRow() const { return m_hovered; }
    [[nodiscard]] uint32_t PressedRow() const { return m_pressed; }
    [[nodiscard]] HWND MessageWindow() { return m_msgWnd.GetHWND(); }

    LRESULT ProcessMsgBack(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    void CreateScrollBar();
    void Report(int event, CLmWindow* child);
    void SetRowState(CLmWindow* row, uint32_t bit, bool on);
    void OnMouseMove(WPARAM wParam, POINT point);
    void OnMouseLeave();
    void OnLButtonDown(WPARAM wParam, POINT point);
    void OnLButtonUp(WPARAM wParam, POINT point);
    void OnItemMessage(UINT message, WPARAM wParam, POINT point);
    LRESULT OnWheel(WPARAM wParam);
    void PaintList(HDC dc);
    void InvalidateFromBelow(const LmInvalidateNotify& request);
    [[nodiscard]] POINT ToList(LPARAM lParam) const;
    void ForgetRows() { m_hovered = m_pressed = m_rightPressed = m_itemTarget = 0; }

    HRGN m_updateRegion = nullptr;
    int m_wheelMove = 0;
    int m_contentHeight = 0;
    RECT m_content{};
    int m_externLine = 1;
    CLmMsgWnd m_msgWnd;
    IContainer* m_ownContainer = nullptr;
    std::string m_scrollClass = "listscrollbar";
    uint32_t m_hovered = 0;
    uint32_t m_pressed = 0;
    uint32_t m_rightPressed = 0;
    uint32_t m_itemTarget = 0;
    std::unique_ptr<LmScrollBarCore> m_scrollBar;
};

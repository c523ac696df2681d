// A panel that tracks the mouse over its own children, gives them hover and pushed states, and
// hands every mouse event on a child to one listener in code instead of notifying the host.
#pragma once

#include "lmui/lm_dialog.h"

class CLmOwnerEventDlg : public CLmDialog {
public:
    // Every slot does nothing by default; points are in the dialog's coordinate space.
    class IChildCtrlEventListener {
    public:
        virtual void OnChildLButtonDown(CLmOwnerEventDlg*, CLmWindow*, POINT) {}
        // The left button was released over the child it went down on.
        virtual void OnChildClick(CLmOwnerEventDlg*, CLmWindow*, POINT) {}
        virtual void OnChildRButtonDown(CLmOwnerEventDlg*, CLmWindow*, POINT) {}
        virtual void OnChildRButtonUp(CLmOwnerEventDlg*, CLmWindow*, POINT) {}
        virtual void OnChildMouseEnter(CLmOwnerEventDlg*, CLmWindow*, POINT) {}
        virtual void OnChildMouseLeave(CLmOwnerEventDlg*, CLmWindow*) {}
        virtual void OnChildMouseWheel(CLmOwnerEventDlg*, CLmWindow*, short /*delta*/, WORD /*keys*/, POINT) {}
        virtual void OnChildDoubleClick(CLmOwnerEventDlg*, CLmWindow*, POINT) {}
        virtual void OnChildMouseMove(CLmOwnerEventDlg*, CLmWindow*, POINT) {}

    protected:
        ~IChildCtrlEventListener() = default;
    };

    const char* GetObjectClass() const override { return "ownereventdlg"; }
    const wchar_t* GetToolTip() override;
    void OnSetCursor() override;
    uint32_t HitTest(int x, int y, BOOL deep) override { return CLmWindow::HitTest(x, y, deep); }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Not owned: a listener destroyed before the dialog clears itself first.
    void SetListener(IChildCtrlEventListener* listener) { m_listener = listener; }
    [[nodiscard]] uint32_t HoveredChild() const { return m_hover; }
    [[nodiscard]] uint32_t PressedChild() const { return m_pressed; }

protected:
    // The first child in child order that is shown, takes the mouse and is hit at the point.
    [[nodiscard]] CLmWindow* ChildAt(POINT point);
    // Answers the hovered child's answer to the wheel, 0 without one or when the wheel comes back.
    LRESULT PassWheel(WPARAM wParam, LPARAM lParam);
    // True while a wheel message is being passed to the hovered child.
    [[nodiscard]] bool PassingWheel() const { return m_passingWheel; }

private:
    void SetChildState(CLmWindow* child, uint32_t bit, bool on);
    void OnMouseMove(WPARAM wParam, LPARAM lParam);
    void OnLButtonUp(WPARAM wParam, LPARAM lParam);
    void OnMouseLeave();

    uint32_t m_hover = 0;
    uint32_t m_pressed = 0;
    uint32_t m_rightPressed = 0;
    IChildCtrlEventListener* m_listener = nullptr;
    bool m_passingWheel = false;
};

// Containers: a dialog ("dlg") holds child controls created from its XML element and places,
// paints, hit-tests and messages them. A dialog button ("dlgbtn") is hit and clicked as one piece.
#pragma once

#include "lmui/lm_window.h"

#include <memory>
#include <vector>

class ILmControlCreator;

class CLmDialog : public CLmWindow {
public:
    CLmDialog();
    ~CLmDialog() override;

    const char* GetObjectClass() const override { return "dlg"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void UpdateChildOpacity(ILmAnimation* animation) override;
    void OnContainerMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    uint32_t HitTest(int x, int y, BOOL deep) override;
    BOOL IsContainer() override { return TRUE; }
    void Paint(HDC dc, HRGN region) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    virtual CLmWindow* FindChildByCmdID(uint32_t id);
    virtual void RepositionChilds();
    virtual void RepositionChild(CLmWindow* child);
    virtual void LoadChildren(const TiXmlElement* first);
    virtual int RemoveChild(CLmWindow* child, BOOL destroy);
    virtual int RemoveChildById(uint32_t id, BOOL destroy);
    virtual void GetChildrenRect(RECT& rect);

    // Shows or hides the system windows of real-window children, passing visibility down.
    void ShowRealWnds(BOOL show);
    void DestroyChildren();
    // Takes a child made elsewhere: it gets this dialog as parent, its DPI flag and container.
    void AdoptChild(CLmWindow* child);
    void AppendChild(std::unique_ptr<CLmWindow> child) { m_children.push_back(std::move(child)); }

    void SetControlCreator(ILmControlCreator* creator) { m_creator = creator; }
    [[nodiscard]] ILmControlCreator* GetControlCreator() const { return m_creator; }
    [[nodiscard]] const std::vector<std::unique_ptr<CLmWindow>>& Children() const { return m_children; }
    [[nodiscard]] int OnlyDrawChild() const { return m_onlyDrawChild; }

protected:
    // Paints the visible children in list order with the dialog's font and colours selected.
    void PaintChildren(HDC dc, HRGN region);
    // The rectangle that children are placed in: the dialog's less its style's margins.
    [[nodiscard]] virtual RECT InnerRect() const;

    std::vector<std::unique_ptr<CLmWindow>> m_children;
    int m_onlyDrawChild = 0;
    ILmControlCreator* m_creator = nullptr;
};

class CLmDialogButton : public CLmDialog {
public:
    const char* GetObjectClass() const override { return "dlgbtn"; }
    BOOL Load(const TiXmlElement* element) override;
};

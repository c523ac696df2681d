// The factories that turn a layout tag into a new, empty control: the built-in one of every dialog,
// and the extended creator that the host hands to its dialogs for the lists, scroll views and newer
// controls. Each is a table that gains a row with each control.
#pragma once

#include <memory>
#include <vector>

class CLmWindow;
class CLmDialog;

class ILmControlCreator {
public:
    [[nodiscard]] virtual CLmWindow* CreateControl(const char* tag) = 0;

protected:
    ~ILmControlCreator() = default;
};

struct LmControlFactory {
    // The built-in tags first, compared case-sensitively; then the dialog's creator.
    [[nodiscard]] static CLmWindow* CreateControl(CLmDialog* dialog, const char* tag);
    [[nodiscard]] static CLmWindow* CreateBuiltIn(const char* tag);
};

class CLmControlCreator : public ILmControlCreator {
public:
    explicit CLmControlCreator(std::vector<CLmWindow*>* animationNodes = nullptr) : m_animationNodes(animationNodes) {}
    CLmWindow* CreateControl(const char* tag) override;
    void SetNext(ILmControlCreator* next) { m_next = next; }

private:
    std::vector<CLmWindow*>* m_animationNodes;
    ILmControlCreator* m_next = nullptr;
};

// The little list under the feedback form's contact button: QQ or e-mail. It hides itself when it
// loses the focus and tells its listener the choice.
#pragma once

#include "scripthost/kxr_win.h"

#include <string>

class INotifyChangeContact {
public:
    virtual void OnContactChanged(const std::wstring& text) = 0;

protected:
    ~INotifyChangeContact() = default;
};

class KContactPopupWin : public rz::KXrWin {
public:
    enum Contact : int { kQQ = 0, kEmail = 1 };
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 41;

    explicit KContactPopupWin(INotifyChangeContact* listener) : m_listener(listener) {}

    // Creates the window at `at` (screen) with `parent`, and loads its page.
    bool Open(HWND parent, POINT at);
    [[nodiscard]] int Contact() const { return m_contact; }
    // What a row of the page does.
    void Choose(int contact);

    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    INotifyChangeContact* m_listener;
    int m_contact = kQQ;
};

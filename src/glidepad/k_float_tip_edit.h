// One edit of the settings centre's feedback form: a hint box in a window of its own, which the
// centre owns and moves over its page (a layered page window shows no child windows).
#pragma once

#include "common/handle.h"
#include "glidepad/k_tip_edit.h"

#include <string>

class KFloatTipEdit {
public:
    KFloatTipEdit() = default;
    KFloatTipEdit(const KFloatTipEdit&) = delete;
    KFloatTipEdit& operator=(const KFloatTipEdit&) = delete;

    // A hidden pop-up owned by `owner` at `rect` (screen); `editStyle` goes to the edit.
    bool Create(HWND owner, const RECT& rect, DWORD editStyle);
    void Destroy();
    [[nodiscard]] HWND GetHwnd() const { return m_window.get(); }
    [[nodiscard]] bool IsVisible() const { return m_window && ::IsWindowVisible(m_window.get()); }
    void Show(bool show);
    // Moves to `rect` (screen) without changing the z-order or showing.
    void MoveTo(const RECT& rect);

    [[nodiscard]] std::wstring GetText() const { return m_tipEdit.GetText(); }
    void SetHint(std::wstring hint, COLORREF colour);
    [[nodiscard]] kedit::KTipEdit& TipEdit() { return m_tipEdit; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate();

    rz::UniqueWindow m_window;
    rz::UniqueFont m_font;
    kedit::KTipEdit m_tipEdit;
    DWORD m_editStyle = 0;
};

// A box that shows a grey hint text until it is clicked, and then the edit it holds; the hint
// comes back when the edit loses the focus while empty.
#pragma once

#include "common/handle.h"
#include "glidepad/k_edit.h"

#include <string>

namespace kedit {

class KTipEdit {
public:
    // Shows the edit and gives it the focus.
    static constexpr UINT kMsgActivate = WM_USER + 6;

    KTipEdit();
    KTipEdit(const KTipEdit&) = delete;
    KTipEdit& operator=(const KTipEdit&) = delete;

    // A child of `parent` over `rect`. `editStyle` goes to the edit (ES_MULTILINE, ES_PASSWORD ...);
    // the focus and change notices go on to `notify`.
    bool Create(HWND parent, const RECT& rect, DWORD editStyle, HWND notify);
    [[nodiscard]] HWND GetHwnd() const { return m_window.get(); }
    [[nodiscard]] KEdit& Edit() { return m_edit; }

    void SetHint(std::wstring hint, COLORREF colour);
    [[nodiscard]] const std::wstring& Hint() const { return m_hint; }
    [[nodiscard]] COLORREF HintColour() const { return m_hintColour; }
    [[nodiscard]] std::wstring GetText() const;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] RECT EditRect() const;
    void ShowEdit();
    void PaintHint(HDC target);

    rz::UniqueWindow m_window;
    std::wstring m_hint;
    COLORREF m_hintColour = RGB(0x90, 0x90, 0x90);
    KEdit m_edit;
    int m_marginX = 4;
    int m_marginY = 4;
    HWND m_notify = nullptr;
    DWORD m_editStyle = 0;
};

}  // namespace kedit

// A row or a column of tab heads drawn with skins, and the page of the selected tab in the frame
// beside them ("tabctrl"). Selections and hover changes of the heads are told to the host window,
// which may refuse a selection.
#pragma once

#include "lmui/lm_dialog.h"

#include <string>

class CLmTab;

enum class LmTabAlign { Top = 0, Left = 1 };

// Paints heads in place of the skins; nothing in the library installs one.
class ILmTabHeadPainter {
public:
    // True when it painted the head of `page`.
    virtual bool PaintHead(HDC dc, const RECT& head, int page, bool hovered) = 0;
    virtual void AfterHead(HDC dc, const RECT& head, int page) = 0;

protected:
    ~ILmTabHeadPainter() = default;
};

// The record of a tab notification; a listener of a selection sets `result` to refuse it.
struct LmTabNotify {
    NMHDR header;
    uint32_t id;
    int newIndex;
    int oldIndex;
    int result;
};

class CLmTabCtrl : public CLmDialog {
public:
    static constexpr UINT kNotifySelect = 5;
    static constexpr UINT kNotifyHoverChange = 10;

    const char* GetObjectClass() const override { return "tabctrl"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void OnSetCursor() override;
    void SetAnimationTimeline(IContainer* container) override;
    uint32_t HitTest(int x, int y, BOOL deep) override;
    void Paint(HDC dc, HRGN region) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void RepositionChilds() override {}
    void RepositionChild(CLmWindow*) override {}
    void LoadChildren(const TiXmlElement* first) override;

    // Asks the host, then shows page `index` in the frame unless it refused.
    void SelectPage(int index);
    [[nodiscard]] int CurrentIndex() const { return m_current; }
    [[nodiscard]] int HoveredHead() const { return m_hovered; }
    [[nodiscard]] int PageCount() const { return int(m_children.size()); }
    [[nodiscard]] CLmTab* Page(int index) const;
    // The head of page `index` in host coordinates.
    [[nodiscard]] RECT HeadRect(int index) const;
    [[nodiscard]] const RECT& FrameRect() const { return m_frame; }
    void SetHeadPainter(ILmTabHeadPainter* painter) { m_painter = painter; }

private:
    [[nodiscard]] SIZE HeadSize() const;
    [[nodiscard]] int HeadAt(POINT point) const;
    void PlaceFrame();
    LRESULT NotifyHost(UINT code, int newIndex, int oldIndex);
    void OnMouseMove(POINT point);
    void OnMouseLeave();
    void PaintHeads(HDC dc);
    void PaintHead(HDC dc, int index, int skinIndex, HFONT font, COLORREF colour);
    void DrawTitle(HDC dc, const std::wstring& title, RECT rect) const;
    void DrawVerticalTitle(HDC dc, const std::wstring& title, const RECT& head) const;

    int m_hovered = -1;
    int m_current = 0;
    int m_tabWidth = 0;
    int m_tabHeight = 0;
    int m_tabPos = 0;
    int m_tabSpacing = 0;
    int m_framePos = 0;
    int m_vertFont = 0;
    std::string m_tabSkin;
    std::string m_frameSkin;
    std::string m_iconSkin;
    std::string m_splitterSkin;
    POINT m_iconOffset{};
    POINT m_textOffset{};
    COLORREF m_tabText = CLR_INVALID;
    WORD m_selFont = 0;
    LmTabAlign m_align = LmTabAlign::Top;
    RECT m_frame{};
    ILmTabHeadPainter* m_painter = nullptr;
};

// The head of the page with `before` shown pages ahead of it: `offset` along the row or column,
// then `head` plus `spacing` for each of those pages.
[[nodiscard]] RECT LmTabHeadRect(const RECT& control, SIZE head, int before, int spacing, int offset, LmTabAlign align);
// The control less the heads and the gap after them.
[[nodiscard]] RECT LmTabFrameRect(const RECT& control, SIZE head, int framePos, LmTabAlign align);

// The library's real top-level window: one system window that holds a header, a body and a footer
// dialog built from a layout document, paints them into a 32-bit back bitmap (pushed with
// UpdateLayeredWindow when layered), routes the mouse to the windowless controls, reports what
// happens to them with WM_NOTIFY to itself, shows their tooltips and can cast a shadow.
#pragma once

#include "common/handle.h"
#include "lmui/lm_bitmap.h"
#include "lmui/lm_container.h"
#include "lmui/lm_control_creator.h"
#include "lmui/lm_dialog.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CLmAnimationTimelineManager;
class CShadowWnd;

class CLmDialogViewEx : public IContainer {
public:
    static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP;
    static constexpr DWORD kDefaultExStyle = WS_EX_CONTROLPARENT;
    static constexpr int kDefaultLayoutId = 107;

    CLmDialogViewEx();
    CLmDialogViewEx(const CLmDialogViewEx&) = delete;
    CLmDialogViewEx& operator=(const CLmDialogViewEx&) = delete;
    virtual ~CLmDialogViewEx();

    // Reads a layout document; FALSE, with empty dialogs, when it does not parse or its root is
    // not "layer".
    BOOL LoadLayer(const char* utf8);
    // Creates the window from the layout, loading the layout resource first when none is loaded;
    // null when there is no layout.
    HWND CreateViewWnd(HWND parent);
    void DestroyViewWnd();

    // Sets one attribute of the control with that id outside loading, repainting it.
    void SetChildAttribute(uint32_t id, const char* name, const char* value);
    void ShowChild(uint32_t id, BOOL show);
    [[nodiscard]] CLmWindow* FindChildByCmdID(uint32_t id);
    int RunModalLoop();
    void EndModal() { m_endModal = true; }
    // Lays the dialogs out in the client rectangle.
    void Layout();
    void AddSizeListener(std::function<void()> listener) { m_sizeListeners.push_back(std::move(listener)); }

    [[nodiscard]] HWND Hwnd() const { return m_hwnd; }
    [[nodiscard]] CLmDialog& Header() { return m_header; }
    [[nodiscard]] CLmDialog& Body() { return m_body; }
    [[nodiscard]] CLmDialog& Footer() { return m_footer; }
    [[nodiscard]] const CLmBitmap& BackBitmap() const { return m_backBitmap; }
    [[nodiscard]] DWORD LayoutStyle() const { return m_style; }
    [[nodiscard]] DWORD LayoutExStyle() const { return m_exStyle; }
    [[nodiscard]] bool IsMovable() const { return m_movable; }
    [[nodiscard]] bool IsResizable() const { return m_resize; }
    [[nodiscard]] bool IsLayoutLoaded() const { return m_layoutLoaded; }
    [[nodiscard]] uint32_t HotControl() const { return m_hot; }
    [[nodiscard]] uint32_t PressedControl() const { return m_pressed; }
    [[nodiscard]] CLmAnimationTimelineManager* Timeline() const { return m_timeline; }
    [[nodiscard]] const std::wstring& ToolTipText() const { return m_tipText; }
    void SetLayoutId(int id) { m_layoutId = id; }

    // IContainer
    HWND GetHWND() override { return m_hwnd; }
    BOOL AddAnimationHandler(ILmAnimationTimelineHandler* handler) override;
    BOOL RemoveAnimationHandler(ILmAnimationTimelineHandler* handler) override;
    void SetToolTipText(const wchar_t* text) override;

    // The hit code of the non-client border for a point of the client area: 1 inside, 10 to 17
    // on the 4-pixel border of a resizable window.
    [[nodiscard]] static int BorderHitCode(const RECT& client, POINT point, bool resizable);

protected:
    // The window's message map; derived windows handle their own messages first and then call it.
    virtual bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual DWORD GetStyle() { return m_style ? m_style : kDefaultStyle; }
    virtual DWORD GetExStyle() { return m_exStyle ? m_exStyle : kDefaultExStyle; }
    virtual void DrawBorder(HDC) {}
    virtual void OnPainted(CLmBitmap&) {}

    // Sends a library notification about a control to the window itself.
    LRESULT Notify(UINT code, uint32_t id, const char* tag = nullptr);

    bool m_shadowEnabled = true;
    bool m_borderEnabled = true;
    BYTE m_layeredAlpha = 255;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ResetLayout();
    void OnSize(WPARAM type, int width, int height);
    void OnPaint(HDC printTarget);
    void PaintBackBitmap();
    void InvalidateRectPart(const RECT& rect);
    void CenterWindow();
    void CreateToolTip();
    void OnDestroy();

    // Mouse
    uint32_t HitControl(POINT point, CLmDialog** dialog = nullptr);
    void OnMouseMove(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(WPARAM wParam, LPARAM lParam);
    void OnLButtonUp(WPARAM wParam, LPARAM lParam);
    void OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    void OnMouseLeave();
    void OnSetCursor();
    void LeaveHot();
    void SetHover(CLmWindow* control, bool on);
    void SetPushed(CLmWindow* control, bool on);
    bool StartsHeaderDrag(POINT point, CLmWindow* control);
    void OnItemMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ForwardToDialogs(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd = nullptr;
    CLmControlCreator m_creator;
    CLmDialog m_header;
    CLmDialog m_body;
    CLmDialog m_footer;
    CLmBitmap m_backBitmap;
    SIZE m_bitmapSize{0, 0};
    uint32_t m_hot = 0;
    uint32_t m_pressed = 0;
    uint32_t m_itemTarget = 0;
    bool m_tracking = false;
    bool m_capture = false;
    std::wstring m_title;
    int m_width = 0;
    int m_height = 0;
    int m_minWidth = 0;
    int m_minHeight = 0;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    bool m_headerFound = false;
    bool m_bodyFound = false;
    bool m_footerFound = false;
    bool m_headerTakesWindow = false;
    bool m_resize = false;
    bool m_holdSize = false;
    bool m_movable = true;
    bool m_layoutLoaded = false;
    bool m_fullRepaint = true;
    rz::UniqueRegion m_pendingRegion;
    HWND m_toolTip = nullptr;
    std::wstring m_tipText;
    std::string m_frameSkin;
    int m_layoutId = kDefaultLayoutId;
    std::unique_ptr<CShadowWnd> m_shadow;
    int m_hitCode = HTCLIENT;
    std::vector<CLmWindow*> m_animationNodes;
    CLmAnimationTimelineManager* m_timeline = nullptr;
    std::vector<std::function<void()>> m_sizeListeners;
    bool m_endModal = false;
};

// Guards the library's shared GDI objects while a back bitmap is drawn.
std::recursive_mutex& LmPaintLock();

// The base of every visible control: a windowless rectangle inside a host window, with a handle in
// the process-wide map, a position in the edge-relative syntax, a style class, a state, text,
// colours, and the painting and message hooks that the containers and the host call.
#pragma once

#include "lmui/lm_animation.h"
#include "lmui/lm_bitmap.h"
#include "lmui/lm_container.h"
#include "lmui/lm_messages.h"
#include "lmui/lm_object.h"
#include "lmui/lm_position.h"
#include "lmui/lm_transform.h"

#include <cstdint>
#include <string>

class LmStyle;
class CLmWindow;

enum LmState : uint32_t {
    LMS_HOVER = 0x1,
    LMS_PUSHED = 0x2,
    LMS_CHECKED = 0x4,
    LMS_HIDDEN = 0x8,
    LMS_DISABLED = 0x10,
};

enum LmSizeFlags : uint32_t {
    LMSF_FIXED_WIDTH = 0x1,
    LMSF_COMPUTED_WIDTH = 0x2,
    LMSF_FULL_WIDTH = 0x4,
    LMSF_FIXED_HEIGHT = 0x10,
    LMSF_COMPUTED_HEIGHT = 0x20,
    LMSF_FULL_HEIGHT = 0x40,
    LMSF_FLOW = 0x100,
    LMSF_FLOAT = 0x200,
};

constexpr UINT kLmValignMiddle = 0x1000;
constexpr UINT kLmValignBottom = 0x2000;
constexpr UINT kLmAlignCenter = 0x4000;
constexpr UINT kLmAlignRight = 0x8000;

// Called before and after the default paint; answering true before takes the paint over.
class ILmPaintHook {
public:
    virtual bool OnPaint(CLmWindow* window, HDC dc, bool before) = 0;

protected:
    ~ILmPaintHook() = default;
};

// Told of the left button and of mouse moves and leaves.
class ILmMouseHook {
public:
    virtual void OnMouse(CLmWindow* window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~ILmMouseHook() = default;
};

// The font, colours and background mode selected for a control's text; put back at the end.
class LmTextDcState {
public:
    LmTextDcState(HDC dc) : m_dc(dc) {}
    LmTextDcState(const LmTextDcState&) = delete;
    LmTextDcState& operator=(const LmTextDcState&) = delete;
    ~LmTextDcState();
    void Select(HFONT font, COLORREF text, COLORREF background, bool transparent);

private:
    HDC m_dc;
    HFONT m_oldFont = nullptr;
    COLORREF m_oldText = CLR_INVALID;
    COLORREF m_oldBackground = CLR_INVALID;
    int m_oldMode = 0;
    bool m_selected = false;
};

class CLmWindow : public CLmObject {
public:
    CLmWindow();
    ~CLmWindow() override;

    const char* GetObjectClass() const override { return "wnd"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;

    virtual void StartAnimation(ILmAnimation* animation);
    virtual void StopAnimation(ILmAnimation* animation);
    // Asks the host to repaint the window's rectangle, when it and its ancestors are visible.
    virtual void NotifyInvalidate(ILmAnimation* animation = nullptr, int before = 0);
    virtual void UpdateChildOpacity(ILmAnimation* animation);
    virtual const wchar_t* GetToolTip();
    virtual BOOL AcceptsHeadLButtonDown() { return m_headAcceptsLButtonDown; }
    virtual void OnContainerMessage(UINT, WPARAM, LPARAM) {}
    virtual void OnSetCursor();
    // state = (state | add) & ~remove; answers the old state.
    virtual uint32_t ModifyState(uint32_t add, uint32_t remove);
    virtual void SetAnimation(ILmAnimation* animation);
    virtual void SetAnimationTimeline(IContainer* container);
    virtual uint32_t HitTest(int x, int y, BOOL deep);
    virtual BOOL NeedRedrawOnState();
    virtual BOOL IsContainer() { return FALSE; }
    virtual void Paint(HDC dc, HRGN region);
    virtual void DrawBackground(HDC dc);
    // The window's own message map; true when it handled the message.
    virtual bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Runs the message map and answers its result.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Asks the host to repaint a rectangle of host coordinates.
    void NotifyInvalidateRect(const RECT& rect);
    // Sends a notification record to the container's window; answers its result, 0 without one.
    LRESULT SendNotify(NMHDR* header);

    [[nodiscard]] uint32_t Handle() const { return m_handle; }
    [[nodiscard]] uint32_t ParentHandle() const { return m_parent; }
    void SetParent(uint32_t parent) { m_parent = parent; }
    [[nodiscard]] CLmWindow* Parent() const;
    [[nodiscard]] uint32_t GetId() const { return m_id; }
    [[nodiscard]] const RECT& GetRect() const { return m_rect; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    [[nodiscard]] int Width() const { return m_rect.right - m_rect.left; }
    [[nodiscard]] int Height() const { return m_rect.bottom - m_rect.top; }
    [[nodiscard]] uint32_t GetState() const { return m_state; }
    [[nodiscard]] uint32_t GetSizeFlags() const { return m_sizeFlags; }
    [[nodiscard]] bool IsFloating() const { return (m_sizeFlags & LMSF_FLOAT) != 0; }
    [[nodiscard]] const std::wstring& GetText() const { return m_text; }
    void SetText(std::wstring text) { m_text = std::move(text); }
    [[nodiscard]] const std::string& GetClassName() const { return m_class; }
    [[nodiscard]] const std::wstring& GetHref() const { return m_href; }
    [[nodiscard]] int IsTransparent() const { return m_transparent; }
    [[nodiscard]] bool IsVisible(bool deep = true) const;
    [[nodiscard]] bool IsDisabled(bool deep = true) const;
    [[nodiscard]] int GetPosCount() const { return m_posCount; }
    [[nodiscard]] const LmPosValue* GetPos() const { return m_pos; }
    [[nodiscard]] BOOL IsDpiAware() const { return m_dpiAware; }
    void SetDpiAware(BOOL on) { m_dpiAware = on; }
    [[nodiscard]] IContainer* GetContainer() const { return m_container; }
    [[nodiscard]] HWND HostWindow() const;
    [[nodiscard]] LmStyle& Style() const;
    [[nodiscard]] COLORREF GetBackgroundColour() const { return m_crBg; }
    [[nodiscard]] uint8_t EffectiveOpacity() const;
    [[nodiscard]] bool IsAnimating() const { return m_animationRunning != 0; }
    void SetPaintHook(ILmPaintHook* hook) { m_paintHook = hook; }
    void SetMouseHook(ILmMouseHook* hook) { m_mouseHook = hook; }
    void SetInheritedTransform(const LmMatrix& matrix, uint8_t opacity);
    void SetInheritedOpacity(uint8_t opacity) { m_inheritedOpacity = opacity; }
    [[nodiscard]] uint8_t InheritedOpacity() const { return m_inheritedOpacity; }
    [[nodiscard]] uint8_t OwnOpacity() const { return m_own.opacity; }
    [[nodiscard]] int UserData() const { return m_userData; }

    // The font for the text: own id, else the style's, else the nearest ancestor's; the hover font
    // of the nearest ancestor style that has one while hovered.
    [[nodiscard]] virtual HFONT ResolveFont() const;
    // Selects font, text colour and background for the window's text by its state.
    void PrepareTextDc(LmTextDcState& state, HDC dc) const;
    // The resolved background colour by state; CLR_INVALID for none.
    [[nodiscard]] COLORREF ResolveBackgroundColour() const;
    // Fills `rect` with the background colour by state, with GDI+ when the style asks for it.
    void FillBackground(HDC dc, const RECT& rect, COLORREF colour) const;
    // Draws the window's text into `rect` as WM_PAINT does; `correctFace` applies the vertical
    // correction of the YaHei face, for callers that do not apply their own.
    void DrawTextIn(HDC dc, RECT rect, bool correctFace = true) const;
    // The size of the window's text with the style's margins; `given` replaces the rectangle's size.
    [[nodiscard]] SIZE MeasureText(const SIZE* given) const;

protected:
    // The paint hook may take the paint over; otherwise the window paints itself (WM_PAINT) and the
    // hook draws after it.
    void PaintThroughHook(HDC dc);
    // The ground of a list and of its rows: the skin's frame for the plain state index, opaque and
    // with no border, else the background fill.
    void DrawOpaqueBackground(HDC dc);
    // Handles a size query: fills `size` from the position or the text.
    virtual void QuerySize(SIZE& size);
    void PlaceAt(const WINDOWPOS& position);
    [[nodiscard]] int ScaleForDpi(int value) const;
    [[nodiscard]] bool ApplyWorldTransform(HDC dc, XFORM& saved, int& savedMode) const;
    void RestoreWorldTransform(HDC dc, const XFORM& saved, int savedMode) const;
    [[nodiscard]] bool HasActiveTransform() const;
    [[nodiscard]] LmMatrix CombinedTransform() const;
    void NotifySelf(UINT subCode);

    class LmAnimationHandler : public ILmAnimationTimelineHandler {
    public:
        explicit LmAnimationHandler(CLmWindow& owner) : m_owner(owner) {}
        void OnTimelineTick() override;

    private:
        CLmWindow& m_owner;
    };

    uint32_t m_handle;
    uint32_t m_parent = 0;
    uint32_t m_id = 0;
    RECT m_rect{};
    uint32_t m_sizeFlags = 0;
    std::wstring m_text;
    int m_fixedWidth = 0;
    int m_fixedHeight = 0;
    uint32_t m_state = 0;
    UINT m_valign = 0;
    UINT m_align = 0;
    std::wstring m_href;
    int m_transparent = 0;
    std::wstring m_tip;
    std::string m_class;
    COLORREF m_crBg = CLR_INVALID;
    COLORREF m_crText = CLR_INVALID;
    WORD m_fontId = 0;
    UINT m_textMode = 0;
    int m_alphaText = -1;
    int m_headAcceptsLButtonDown = 0;
    int m_posCount = 0;
    LmPosValue m_pos[4];
    ILmPaintHook* m_paintHook = nullptr;
    ILmMouseHook* m_mouseHook = nullptr;
    int m_forceUpdateStyle = 0;
    int m_autoFixTextRect = 1;
    int m_border = 0;
    BOOL m_dpiAware = FALSE;
    int m_userData = 0;
    int m_correctDrawBg = 0;
    LmMatrix m_inheritedMatrix;
    uint8_t m_inheritedOpacity = 255;
    ILmAnimation* m_animation = nullptr;
    int m_animationRunning = 0;
    int m_keepFinalState = 0;
    LmAnimationHandler m_animationHandler{*this};
    LmTransformRecord m_own;
    IContainer* m_container = nullptr;
    int m_notify = 0;
    bool m_loading = false;
};

// The sub-image of a control's skin by state: 3 disabled, 2 pushed, 1 hovered, else 0.
[[nodiscard]] int LmStateIndex(const CLmWindow& window);

// Draws text with the common controls' shadow (offset 2, 2); 0 when that is not available.
int LmDrawShadowText(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format, COLORREF colour,
                     COLORREF shadow);

// Opens a control's link with the shell.
void LmOpenHref(const std::wstring& href);

// The rich text control ("richtext"): a short piece of marked-up text, the XML content of its own
// layout element, walked at every paint and drawn with GDI, wrapped character by character inside
// the control. A click on a link is reported to the window that owns the host with WM_NOTIFY.
#pragma once

#include "lmui/lm_rich_markup_walk.h"
#include "lmui/lm_window.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// What a link click sends: the host window, its dialog id, code 1, the link's id and the class
// name of the control.
struct LmRichTextLinkNotify {
    NMHDR header;
    uint32_t linkId;
    const char* className;
};

class CLmRichText : public CLmWindow {
public:
    static constexpr size_t kNoLink = size_t(-1);
    static constexpr UINT kLinkClicked = 1;

    CLmRichText();
    ~CLmRichText() override;

    const char* GetObjectClass() const override { return "richtext"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void OnSetCursor() override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    [[nodiscard]] const std::vector<LmRichLink>& Links() const { return m_links; }
    [[nodiscard]] bool IsLaidOut() const { return m_laidOut; }
    [[nodiscard]] size_t HoveredLink() const { return m_hovered; }
    // A link's rectangle for hit-testing and repainting: each float edge truncated.
    [[nodiscard]] static RECT HitRect(const LmRichLink& link);

protected:
    // How this control's markup reads, for a line box on `rect`'s left and right.
    [[nodiscard]] virtual LmRichMarkupRules Rules() const;
    // Where link clicks go: the parent of the host window.
    [[nodiscard]] virtual HWND LinkTarget() const;
    // The one-time vertical nudge of the YaHei face.
    virtual void AdjustForFace(RECT& rect);
    void Paint(HDC dc);
    void DrawLinks(HDC dc, const LmRichMarkupWalk& walk);
    void OnMouse(UINT message, POINT point);
    void ForgetLinks();

    std::unique_ptr<TiXmlElement> m_content;
    WORD m_defaultFont = 0;
    std::string m_linkClass;
    bool m_laidOut = false;
    size_t m_hovered = kNoLink;
    size_t m_pressed = kNoLink;
    bool m_adjusted = false;
    int m_forceCursor = 0;
    int m_autoAdjustYaHei = 1;
    std::vector<LmRichLink> m_links;
};

// Image controls that draw skins by state: the skin image ("img"), optionally clipped to a pie or a
// rectangle, and the image button ("imgbtn") with background, icon, mask, caption and groups.
#pragma once

#include "lmui/lm_window.h"

#include <string>
#include <vector>

class CLmImageWnd : public CLmWindow {
public:
    ~CLmImageWnd() override;
    const char* GetObjectClass() const override { return "img"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    [[nodiscard]] const std::string& Group() const { return m_group; }

protected:
    void QuerySize(SIZE& size) override;
    void PaintImage(HDC dc);
    // The sub-image index by state: 3 disabled, 2 pushed, 1 hovered, else 0.
    [[nodiscard]] int StateIndex() const;
    void LeaveGroup();

    std::string m_skin;
    std::string m_icon;
    int m_iconTop = -1;
    std::wstring m_caption;
    int m_captionTop = -1;
    std::string m_group;
    std::string m_joinedGroup;
    std::string m_mask;
    int m_sub = -1;
    int m_clipType = 0;
    std::vector<int> m_clipParams;
    int m_alpha = 100;
};

class CLmImageBtnWnd : public CLmImageWnd {
public:
    const char* GetObjectClass() const override { return "imgbtn"; }
    BOOL NeedRedrawOnState() override { return TRUE; }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void PaintButton(HDC dc);
};

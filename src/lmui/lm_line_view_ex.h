// One straight line across the control, drawn with GDI+ in a colour by state ("lineviewex").
#pragma once

#include "lmui/lm_window.h"

class CLmLineViewEx : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "lineviewex"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    BOOL NeedRedrawOnState() override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    [[nodiscard]] uint32_t LineColour() const;

private:
    void PaintLine(HDC dc) const;

    int m_dashStyle = 0;
    int m_startCap = 0;
    int m_endCap = 0;
    uint32_t m_colour = 0xFF000000;
    uint32_t m_hoverColour = 0xFF000000;
    uint32_t m_pushColour = 0xFF000000;
    bool m_hasHover = false;
    bool m_hasPush = false;
    int m_vertical = 0;
};

// A colour written as hexadecimal ARGB; fewer than eight digits are RGB made opaque.
[[nodiscard]] uint32_t LmParseArgb(const char* text);

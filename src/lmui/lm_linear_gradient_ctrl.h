// A rectangle filled with a two-colour GDI+ gradient at an angle ("lineargradient").
#pragma once

#include "lmui/lm_window.h"

class LinearGradientCtrl : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "lineargradient"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void PaintGradient(HDC dc) const;

    uint32_t m_start = 0;
    uint32_t m_stop = 0;
    int m_angle = 0;
    int m_alpha = 255;
};

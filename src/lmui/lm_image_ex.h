// One picture of a skin strip with an alpha of its own ("imgex").
#pragma once

#include "lmui/lm_window.h"

#include <string>

class CLmImageEx : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "imgex"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int m_alpha = 255;
    int m_sub = 0;
    std::string m_skin;
};

// The source rectangle of picture `sub` of a strip of pictures `size` wide and high.
[[nodiscard]] inline RECT LmStripSource(int sub, SIZE size) {
    return RECT{sub * size.cx, 0, sub * size.cx + size.cx, size.cy};
}

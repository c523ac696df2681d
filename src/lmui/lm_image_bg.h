// The tiled background ("imgbg"): whole tiles of a skin over the rectangle, of a size the layout gives.
#pragma once

#include "lmui/lm_window.h"

#include <string>

class CLmImageBg : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "imgbg"; }
    BOOL Load(const TiXmlElement* element) override { return CLmWindow::Load(element) ? TRUE : FALSE; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    void QuerySize(SIZE& size) override;

private:
    std::string m_skin;
    int m_fill = 0;
    int m_cx = 0;
    int m_cy = 0;
};

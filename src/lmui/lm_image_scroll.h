// A window onto a large picture ("scrollimg"): the part of a skin at a horizontal offset, or at a
// vertical offset counted from the picture's bottom.
#pragma once

#include "lmui/lm_window.h"

#include <string>

class CLmImageScroll : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "scrollimg"; }
    BOOL Load(const TiXmlElement* element) override { return CLmWindow::Load(element) ? TRUE : FALSE; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // The part of a picture `pictureHeight` high that a view of `width` x `height` shows.
    [[nodiscard]] static RECT ViewSource(bool horizontal, bool vertical, int hpos, int vpos, int width, int height,
                                         int pictureHeight);

protected:
    void QuerySize(SIZE& size) override;

private:
    std::string m_skin;
    int m_hscroll = 0;
    int m_vscroll = 0;
    int m_cx = 0;
    int m_cy = 0;
    int m_hpos = 0;
    int m_vpos = 0;
};

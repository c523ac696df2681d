// A GDI+ image that the program owns, stretched into the rectangle ("memimage"). The control never
// frees it; its owner keeps it alive while the control may paint.
#pragma once

#include "lmui/lm_window.h"

namespace Gdiplus {
class Image;
}

class CLmMemoryImage : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "memimage"; }
    // "mempointer" carries the image's address as text, so it is taken only from the program
    // (outside loading), never from a layout document.
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Hands the owner's image over, or takes it back with null, and repaints.
    void SetImage(Gdiplus::Image* image);
    [[nodiscard]] Gdiplus::Image* Image() const { return m_image; }

private:
    Gdiplus::Image* m_image = nullptr;
};
